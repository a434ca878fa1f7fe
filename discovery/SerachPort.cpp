#include "SerachPort.h"

#include "Discovery_Trace.h"
#include "Main_Window.h"
#include "platform/Clock.h"

#include <system_error>
#include <utility>

namespace {

constexpr std::uint32_t kAnswerPauseMs = 100;
constexpr std::uint32_t kCycleSleepMs = 200;
constexpr std::size_t kSerialPortWidth = sizeof FoundDeviceRecord::SerialPort;

}  // namespace

SerachPort::SerachPort(CWnd* pTarget, PortLister lister)
    : m_pTarget(pTarget),
      m_lister(lister ? std::move(lister)
                      : [watch = std::make_shared<CSerialPortWatch>()](std::vector<SerialPortInfo>& list) {
                            watch->List(list);
                        }) {}

SerachPort::~SerachPort() { StopSearch(); }

bool SerachPort::StartSearch() {
    if (m_worker.joinable()) return false;
    m_bStop = false;
    m_bRunning = true;
    try {
        m_worker = std::thread(&SerachPort::Run, this);
    } catch (const std::system_error&) {
        m_bRunning = false;
        return false;
    }
    return true;
}

void SerachPort::StopSearch() {
    if (m_worker.joinable()) {
        m_bStop = true;
        platform::ClockReleaseSleepers();
        m_worker.join();
    }
    m_port.Close();
}

// The stop request is noticed at the top of the loop; it cuts the sleeps short,
// so the pass under way ends at once (its pauses over) and no sleep follows.
void SerachPort::Run() {
    while (m_bRunning) {
        if (m_bStop) {
            m_bRunning = false;
            return;
        }
        ListPorts();
        if (!m_ports.empty()) {
            Discovery_Trace("查找串口成功  \n");
            std::lock_guard lock(PortLock);
            ProbePass();
        }
        platform::ClockSleep(kCycleSleepMs, m_bStop);
    }
}

// A listing that fails counts as a cycle without ports; the worker lives on.
void SerachPort::ListPorts() {
    try {
        m_lister(m_ports);
    } catch (const SerialPortListError& error) {
        Discovery_Trace(std::string(error.what()) + "\n");
        m_ports.clear();
    }
}

void SerachPort::ProbePass() {
    m_list.Clear();
    for (const SerialPortInfo& port : m_ports) {
        if (m_bStop) break;
        ProbePort(port);
    }
    if (m_list.HandOver() && !HandOverPass()) TakeSearchResult(); // nobody to hand the records to
}

bool SerachPort::HandOverPass() {
    {
        std::lock_guard lock(m_resultLock);
        m_result = std::exchange(m_list, SearchList());
    }
    return m_pTarget && m_pTarget->PostMessage(WM_SEARCH_RESULT, TransportSerial, 0);
}

SearchList SerachPort::TakeSearchResult() {
    std::lock_guard lock(m_resultLock);
    return std::exchange(m_result, SearchList());
}

// A name that leaves the device folder is not opened, and a path that does not
// fit the record's port field is not probed: a card could not open it again.
void SerachPort::ProbePort(const SerialPortInfo& port) {
    const std::string path = platform::SERIAL_PORT_PATH_PREFIX + port.DisplayName;
    if (!IsSerialPortName(port.DisplayName) || path.size() > kSerialPortWidth || !OpenPort(path)) return;
    Discovery_Trace("打开串口成功  \n");
    if (WriteProbe()) {
        Discovery_Trace("串口写数据成功  \n");
        platform::ClockSleep(kAnswerPauseMs, m_bStop);
        DiscoveryAnswer answer;
        if (ReadAnswer(answer)) {
            if (FoundDeviceRecord* record = m_list.Append()) record->SetSerialAnswer(path, answer);
        }
    }
    m_port.Close();
}

// Exclusive, 115200 baud 8N1, RTS on (SerialPort::Open), then nothing left over.
bool SerachPort::OpenPort(const std::string& strPath) {
    if (!m_port.Open(strPath)) return false;
    m_port.Purge();
    return true;
}

bool SerachPort::WriteProbe() {
    Discovery_Trace("写 4\n");
    return m_port.Write(m_probe.Bytes, sizeof m_probe.Bytes);
}

// Only what has arrived by now counts, and only when it is one whole answer.
bool SerachPort::ReadAnswer(DiscoveryAnswer& answer) {
    const int length = m_port.Read(m_answer, sizeof m_answer, 0);
    const bool bAnswered = length > 0 && ReadDiscoveryAnswer(m_answer, static_cast<std::size_t>(length), answer);
    Discovery_Trace(bAnswered ? "接收成功\n" : "接收失败\n");
    return bAnswered;
}
