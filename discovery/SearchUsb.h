// USB bridge discovery. A worker thread runs one search step every 500 ms (on
// the layer's clock) while SearchEnabled is set: it lists the bridges through
// libCH9326, keeps those with the expected ids that take the serial settings,
// probes each and hands the records of the processors that answered to the main
// window with WM_SEARCH_RESULT (wParam TransportUsb). Handing over clears
// SearchEnabled; the handler sets it again once it has read the list. While a
// USB processor is connected (the device table's answer), no step searches.
#pragma once

#include "CH9326.h"
#include "FoundDevice.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class CWnd;

class SearchUsb {
public:
    static constexpr std::uint16_t VENDOR_ID = 0x1A86;
    static constexpr std::uint16_t PRODUCT_ID = 0xE010;

    // Whether any device with Transport 2 is online; called on the worker thread.
    using OnlineQuery = std::function<bool()>;

    // `pTarget` receives the posted WM_SEARCH_RESULT; `anyUsbDeviceOnline` is the
    // device table's AnyUsbDeviceOnline (none: no USB device is ever online).
    SearchUsb(CWnd* pTarget, OnlineQuery anyUsbDeviceOnline);
    ~SearchUsb();
    SearchUsb(const SearchUsb&) = delete;
    SearchUsb& operator=(const SearchUsb&) = delete;

    // Starts the worker and enables the search; false when a worker exists
    // already or cannot be started.
    bool StartSearch();
    // Ends the worker and waits for it; the step under way is cut short.
    void StopSearch();

    // Held by the worker for a whole search step and by a card while it connects
    // over USB. Taken before the device table's lock.
    std::recursive_mutex PortLock;
    // Set by the WM_SEARCH_RESULT handler after it has read the list.
    std::atomic<bool> SearchEnabled{false};

    // The records handed over; read by the handler before it sets SearchEnabled.
    const SearchList& GetSearchList() const { return m_list; }

private:
    void Run();
    void SearchStep();
    bool FindBridges();
    void FindBridge(std::uint32_t nIndex);
    bool ProbeRecord(FoundDeviceRecord& record);
    bool OpenBridge();
    bool WriteProbe();
    bool ReadAnswer(DiscoveryAnswer& answer);
    void CloseBridge();

    CWnd* const m_pTarget;
    const OnlineQuery m_anyUsbDeviceOnline;
    std::string m_strCandidate; // path of the bridge being probed, upper case
    CH9326_HANDLE m_hBridge = CH9326_INVALID_HANDLE;
    DiscoveryProbe m_probe = DISCOVERY_PROBE;
    // One byte more than an answer: a longer answer shows as such and is refused.
    std::uint8_t m_answer[sizeof(DiscoveryAnswer) + 1] = {};
    SearchList m_list;
    std::thread m_worker;
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bStop{false};
};
