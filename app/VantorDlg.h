// The main window of the processor manager: the Device, Presets and Group buttons
// along the top, the card area down the left edge, the device editor windows in
// the rest. It owns the discovery transports and polls the network one every second.
#pragma once

#include "Device.h"
#include "DeviceS.h"
#include "Manage_More.h"
#include "MyClass.h"
#include "SearchUsb.h"
#include "SerachPort.h"
#include "UDP_Prot.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Menu.h"

#include <cstdint>
#include <deque>

constexpr UINT_PTR TIMER_NETWORK_POLL = 13;
// Makes the next found devices still waiting.
constexpr UINT_PTR TIMER_FOUND_DEVICES = 14;

class CVantorDlg : public CDialog {
public:
    explicit CVantorDlg(CWnd* parent = nullptr);
    // Network discovery aimed at another destination than the broadcast address
    // (tests aim it at loopback); serial discovery probes the ports `serialPorts`
    // lists (none: the system's).
    explicit CVantorDlg(const platform::Ipv4Endpoint& networkDestination, SerachPort::PortLister serialPorts = {},
                        CWnd* parent = nullptr);
    ~CVantorDlg() override;

    // Where the card area stands in the client area, and where its next card goes:
    // right under the last card as the column stands now, scrolled or not.
    const CRect& CardAreaRect() const { return m_cardArea.GetAreaRect(); }
    CPoint NextCardPoint() const;
    CManage_More& CardArea() { return m_cardArea; }
    CDeviceS& Devices() { return m_devices; }
    CDevice* SelectedDevice() const { return m_pSelected; }
    SerachPort& SerialSearch() { return m_serialSearch; }

    // A device of the model (a MachineType code), bound to no processor.
    void AddDemoDevice(std::uint16_t model);
    // A device for the record, unless its processor is known already or the
    // device table is full.
    void AddFoundDevice(const FoundDeviceRecord& record);
    // A device for every record of a transport's search list whose processor is
    // new, in the list's order: as many as fit in one turn's time budget now, the
    // rest on the following turns of the event loop, so input and timers keep
    // being served. The list is read, not kept.
    void AddFoundDevices(const SearchList& list);
    // Found devices still waiting to be made.
    std::size_t PendingFoundCount() const { return m_pendingFound.size(); }
    // The longest time one turn spends making found devices, on the layer's clock
    // (but for a first device slower than that), the painting of the cards in sight
    // included. A quarter of the 20 ms the window may go unserved: the turn of a
    // network tick has read the answers first, and on a busy machine the thread
    // loses the processor for milliseconds at a time within the turn.
    static constexpr std::uint64_t FOUND_DEVICES_BUDGET_MS = 5;
    const CMenu& DeviceMenu() const { return m_menuDevice; }
    const CMenu& GroupMenu() const { return m_menuGroup; }
    const CMenu& GroupInputMenu() const { return m_menuGroupInput; }

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSysCommand(UINT id, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    void OnClose() override;
    void OnDestroy() override;
    void OnPaint() override;
    HICON OnQueryDragIcon() override;

private:
    void AddAboutEntry();
    void OpenNetwork();
    void LoadMenus();
    void SetTexts();
    LRESULT OnSearchResult(WPARAM kind);
    bool IsKnownOrPending(const FoundDeviceRecord& record) const;
    bool HasRoomForFound() const;
    void AddPendingFoundDevices();
    void ReportTableFull();
    LRESULT OnDeviceRemove(CDevice* device);
    LRESULT OnDeviceSelect(CDevice* device);
    void NewDevice();
    CPoint EditorOrigin() const;
    void ShowNewDevice();
    bool OnMenuCommand(UINT id);
    void OnDeviceButton();
    void OnGroupButton();
    void OnPresetsButton();
    void SetDeviceMenuTexts();
    void SetGroupMenuTexts();
    void ShowMenuBelow(CMenu& menu, const CWnd& button);
    void DestroyDevices();
    void StopWorkers();
    void PollNetwork();
    void PrepareCardPainting();

    CButton m_btnGroup;
    CButton m_btnPresets;
    CButton m_btnDevice;
    UDP_Prot m_udp;
    SerachPort m_serialSearch;
    SearchUsb m_usbSearch;
    MyClass m_editor;  // the window's own editor instance, bound to no device
    CDevice* m_pNewDevice = nullptr;
    std::deque<FoundDeviceRecord> m_pendingFound;  // copies, in the order found
    std::uint64_t m_nTickBegun = 0;  // on the layer's clock, while a network tick runs; else 0
    CDevice* m_pSelected = nullptr;
    CDeviceS m_devices;
    CManage_More m_cardArea;
    CMenu m_menuDevice;
    CMenu m_menuGroup;
    CMenu m_menuGroupInput;
    HICON m_hIcon = nullptr;
    bool m_bTableFullReported = false;
};
