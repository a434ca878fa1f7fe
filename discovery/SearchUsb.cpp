#include "SearchUsb.h"

#include "DataConver_Text.h"
#include "Discovery_Trace.h"
#include "Main_Window.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace {

constexpr std::uint32_t kStepSleepMs = 500;
constexpr std::uint32_t kAnswerPauseMs = 150;
constexpr std::uint32_t kPathBufferSize = 1024;
constexpr std::uint32_t kTimeoutMs = 1000;
// Serial side: 115200 baud, no parity, one stop bit, eight data bits, 48 ms gap.
constexpr std::uint8_t kRate = 13, kParity = 4, kStopBits = 1, kDataBits = 4, kInterval = 48;

std::string Format(const char* format, int a, int b) {
    char text[96];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// The listed path trimmed as a fixed-width field. The record keeps it in upper
// case; the library matches paths ignoring case.
std::string ListedPath(const char* path) {
    return Get_Fixed_String(reinterpret_cast<const unsigned char*>(path), static_cast<int>(std::strlen(path)));
}

}  // namespace

SearchUsb::SearchUsb(CWnd* pTarget, OnlineQuery anyUsbDeviceOnline)
    : m_pTarget(pTarget), m_anyUsbDeviceOnline(std::move(anyUsbDeviceOnline)) {}

SearchUsb::~SearchUsb() { StopSearch(); }

bool SearchUsb::StartSearch() {
    if (m_worker.joinable()) return false;
    m_bStop = false;
    m_bRunning = true;
    SearchEnabled = true;
    try {
        m_worker = std::thread(&SearchUsb::Run, this);
    } catch (const std::system_error&) {
        m_bRunning = false;
        return false;
    }
    return true;
}

void SearchUsb::StopSearch() {
    if (!m_worker.joinable()) return;
    m_bStop = true;
    platform::ClockReleaseSleepers();
    m_worker.join();
}

// The stop request is noticed at the top of the loop; it cuts the sleeps short,
// so the step under way ends at once (its pause over) and no sleep follows.
void SearchUsb::Run() {
    while (m_bRunning) {
        if (m_bStop) {
            m_bRunning = false;
            return;
        }
        {
            std::lock_guard lock(PortLock);
            if (SearchEnabled) SearchStep();
        }
        platform::ClockSleep(kStepSleepMs, m_bStop);
    }
}

// Records of bridges that do not answer leave the list; what stays is handed
// over, and the search pauses until the handler has read it.
void SearchUsb::SearchStep() {
    if (!FindBridges()) return;
    for (std::size_t i = 0; i < m_list.GetCount();) {
        if (!m_bStop && ProbeRecord(*m_list.GetEditable(i))) {
            ++i;
        } else {
            m_list.RemoveAt(i);
        }
    }
    // A search told to stop hands nothing over: its step was cut short, and the
    // window it would post to may be going away.
    if (m_bStop || !m_list.HandOver()) return;
    SearchEnabled = false;
    if (!(m_pTarget && m_pTarget->PostMessage(WM_SEARCH_RESULT, TransportUsb, 0))) {
        SearchEnabled = true; // nobody to hand the records to: search on
    }
}

// Lists the bridges with the expected ids that take the serial settings, one
// record each; false when there is none, or at once when a USB processor is
// connected.
bool SearchUsb::FindBridges() {
    CH9326SetLastError(CH9326_ERROR_SUCCESS);
    m_list.Clear();
    for (std::uint32_t index = 0; CH9326GetLastError() != CH9326_ERROR_NO_MORE_ITEMS; ++index) {
        if (m_anyUsbDeviceOnline && m_anyUsbDeviceOnline()) return false;
        FindBridge(index);
    }
    if (m_list.GetCount() == 0) Discovery_Trace("搜索USB失败！\r\n");
    return m_list.GetCount() > 0;
}

// A path longer than the record's field is skipped: no card could reach it.
void SearchUsb::FindBridge(std::uint32_t nIndex) {
    char buffer[kPathBufferSize] = {};
    if (!CH9326GetDevicePath(nIndex, buffer, sizeof buffer)) return;
    const std::string path = ListedPath(buffer);
    if (path.size() > FoundDeviceRecord::USB_PATH_CAPACITY) return;
    const CH9326_HANDLE handle = CH9326OpenDevicePath(path.c_str(), CH9326_OPEN_READ_WRITE);
    std::uint16_t vendor = 0, product = 0, version = 0;
    if (handle != CH9326_INVALID_HANDLE && CH9326GetAttributes(handle, &vendor, &product, &version)) {
        Discovery_Trace(Format("VID = %d PID = %d\r\n", vendor, product));
        if (product == PRODUCT_ID && vendor == VENDOR_ID) {
            if (CH9326SetRate(handle, kRate, kParity, kStopBits, kDataBits, kInterval)) {
                if (FoundDeviceRecord* record = m_list.Append()) record->SetUsbPath(path);
            } else {
                Discovery_Trace("设置波特率等失败！\r\n");
            }
        }
    }
    CH9326CloseDevice(handle); // harmless after a failed open
}

bool SearchUsb::ProbeRecord(FoundDeviceRecord& record) {
    m_strCandidate = record.GetUsbPath();
    m_hBridge = CH9326_INVALID_HANDLE;
    DiscoveryAnswer answer;
    if (!OpenBridge() || !WriteProbe() || !ReadAnswer(answer)) return false;
    record.SetUsbAnswer(answer);
    return true;
}

// Opens the candidate and checks its ids; the handle stays open on success.
bool SearchUsb::OpenBridge() {
    m_hBridge = CH9326OpenDevicePath(m_strCandidate.c_str(), CH9326_OPEN_READ_WRITE);
    if (m_hBridge == CH9326_INVALID_HANDLE) {
        Discovery_Trace("打开USB失败！\r\n");
        return false;
    }
    std::uint16_t vendor = 0, product = 0, version = 0;
    if (!CH9326GetAttributes(m_hBridge, &vendor, &product, &version)) {
        Discovery_Trace("获取设备VID PID 失败！\r\n");
        CloseBridge();
        return false;
    }
    if (vendor != VENDOR_ID || product != PRODUCT_ID) {
        Discovery_Trace("设备VID PID 不正确 ！\r\n");
        CloseBridge();
        return false;
    }
    std::uint16_t readLength = 0, writeLength = 0;
    CH9326GetBufferLen(m_hBridge, &readLength, &writeLength);
    Discovery_Trace(Format("读取数据长度：%d 写数据长度：%d\n", readLength, writeLength));
    CH9326SetTimeOut(m_hBridge, kTimeoutMs, kTimeoutMs);
    return true;
}

bool SearchUsb::WriteProbe() {
    const CH9326_EVENT event = CH9326CreateEvent(1);
    if (m_hBridge == CH9326_INVALID_HANDLE) {
        Discovery_Trace("设备尚未连接！\r\n");
        CH9326CloseEvent(event);
        return false;
    }
    Discovery_Trace("开始发送数据：\r\n" + Hex_Bytes(m_probe.Bytes, sizeof m_probe.Bytes) + "\r\n");
    const bool bSent = CH9326WriteData(m_hBridge, m_probe.Bytes, sizeof m_probe.Bytes, event) != 0;
    Discovery_Trace(bSent ? "发送成功！\r\n" : "发送数据失败！\r\n");
    if (!bSent) CloseBridge();
    CH9326CloseEvent(event);
    return bSent;
}

// Takes what background reception collected during the pause; only one whole
// answer counts. The bridge is closed in every outcome.
bool SearchUsb::ReadAnswer(DiscoveryAnswer& answer) {
    std::fill(std::begin(m_answer), std::end(m_answer), 0);
    if (m_hBridge == CH9326_INVALID_HANDLE) return false;
    if (!CH9326InitThreadData(m_hBridge)) {
        Discovery_Trace("InitThreadData 失败！\r\n");
        CloseBridge();
        return false;
    }
    platform::ClockSleep(kAnswerPauseMs, m_bStop);
    std::uint32_t length = sizeof m_answer;
    const bool bRead = CH9326ReadThreadData(m_hBridge, m_answer, &length) != 0;
    CloseBridge();
    if (!bRead) {
        Discovery_Trace("读取数据失败\r\n");
        return false;
    }
    Discovery_Trace("开始接收数据：\r\n" + Hex_Bytes(m_answer, length, "  ") + "\r\n");
    return ReadDiscoveryAnswer(m_answer, length, answer);
}

// Ends background reception (if it runs) and closes the handle.
void SearchUsb::CloseBridge() {
    CH9326StopThread(m_hBridge);
    CH9326CloseDevice(m_hBridge);
    m_hBridge = CH9326_INVALID_HANDLE;
}
