// Serial port discovery. A worker thread lists the serial ports, probes each in
// turn (open exclusively, write the probe, wait 100 ms, take the answer that is
// complete by then, close) and hands the records of a pass that found any to
// the main window with WM_SEARCH_RESULT (wParam TransportSerial), then sleeps
// 200 ms on the layer's clock.
//
// The records of a pass are handed over as a list of their own, apart from the
// port lock: the window takes them under a lock that guards only the hand-over,
// so it never waits while a port is being probed or a card's link reads.
#pragma once

#include "FoundDevice.h"
#include "SerialPortList.h"
#include "platform/SerialPort.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CWnd;

class SerachPort {
public:
    // Fills the list with the ports to probe; may throw SerialPortListError.
    using PortLister = std::function<void(std::vector<SerialPortInfo>&)>;

    // `pTarget` receives the posted WM_SEARCH_RESULT. The lister is a
    // CSerialPortWatch over the system's sources unless a test gives its own.
    explicit SerachPort(CWnd* pTarget, PortLister lister = {});
    ~SerachPort();
    SerachPort(const SerachPort&) = delete;
    SerachPort& operator=(const SerachPort&) = delete;

    // Starts the worker; false when it runs already or cannot be started.
    bool StartSearch();
    // Ends the worker and waits for it; the pass under way is cut short.
    void StopSearch();

    // Held by the worker for a whole probe pass and by a card while it connects to
    // a serial processor.
    std::recursive_mutex PortLock;

    // The records of the last pass handed over and not yet taken (an empty list
    // once taken); never waits on PortLock. A pass handing over before the last
    // one was taken replaces it: its records are the newer.
    SearchList TakeSearchResult();

private:
    void Run();
    void ListPorts();
    void ProbePass();
    bool HandOverPass();
    void ProbePort(const SerialPortInfo& port);
    bool OpenPort(const std::string& strPath);
    bool WriteProbe();
    bool ReadAnswer(DiscoveryAnswer& answer);

    CWnd* const m_pTarget;
    const PortLister m_lister;
    platform::SerialPort m_port;
    DiscoveryProbe m_probe = DISCOVERY_PROBE;
    // One byte more than an answer: a longer answer shows as such and is refused.
    std::uint8_t m_answer[sizeof(DiscoveryAnswer) + 1] = {};
    std::vector<SerialPortInfo> m_ports;
    SearchList m_list;  // the pass under way, the worker's alone
    std::mutex m_resultLock;
    SearchList m_result;  // under m_resultLock
    std::thread m_worker;
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bStop{false};
};
