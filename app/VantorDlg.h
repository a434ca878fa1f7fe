// The main window of the processor manager: the Device, Presets and Group buttons
// along the top, the card area down the left edge, the device editor windows in
// the rest. It owns the discovery transports and polls the network one every second.
#pragma once

#include "MyClass.h"
#include "SearchUsb.h"
#include "SerachPort.h"
#include "UDP_Prot.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Menu.h"

#include <array>
#include <cstdint>
#include <vector>

constexpr UINT_PTR TIMER_NETWORK_POLL = 13;

class CVantorDlg : public CDialog {
public:
    using DeviceIdBytes = std::array<std::uint8_t, 6>;

    explicit CVantorDlg(CWnd* parent = nullptr);
    // Network discovery aimed at another destination than the broadcast address
    // (tests aim it at loopback).
    explicit CVantorDlg(const platform::Ipv4Endpoint& networkDestination, CWnd* parent = nullptr);
    ~CVantorDlg() override;

    // Where the card area stands in the client area, and where its next card goes.
    const CRect& CardAreaRect() const { return m_rcCardArea; }
    CPoint NextCardPoint() const { return m_ptNextCard; }
    // The DeviceIds of the records the last search result named, in list order.
    const std::vector<DeviceIdBytes>& LastFoundIds() const { return m_lastFoundIds; }
    const CMenu& DeviceMenu() const { return m_menuDevice; }
    const CMenu& GroupMenu() const { return m_menuGroup; }
    const CMenu& GroupInputMenu() const { return m_menuGroupInput; }

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSysCommand(UINT id, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    void OnClose() override;
    void OnPaint() override;
    HICON OnQueryDragIcon() override;

private:
    void AddAboutEntry();
    void OpenNetwork();
    void LoadMenus();
    void SetTexts();
    LRESULT OnSearchResult(WPARAM kind);

    CButton m_btnGroup;
    CButton m_btnPresets;
    CButton m_btnDevice;
    UDP_Prot m_udp;
    SerachPort m_serialSearch;
    SearchUsb m_usbSearch;
    MyClass m_editor;  // the window's own editor instance, bound to no device
    CRect m_rcCardArea;
    CPoint m_ptNextCard{4, 4};
    CMenu m_menuDevice;
    CMenu m_menuGroup;
    CMenu m_menuGroupInput;
    HICON m_hIcon = nullptr;
    std::vector<DeviceIdBytes> m_lastFoundIds;
};
