#include "Device_Link.h"

#include "Demo_Link.h"
#include "Serial_Link.h"
#include "Udp_Link.h"
#include "Usb_Link.h"

#include <algorithm>
#include <chrono>

namespace {

enum Transport { TransportDemo = 0, TransportSerial = 1, TransportUsb = 2, TransportNetwork = 3 };

template <class Link, class Where> std::unique_ptr<CLink_Transport> OpenLink(const Where& where) {
    auto link = std::make_unique<Link>();
    if (!link->Open(where)) return nullptr;
    return link;
}

std::unique_ptr<CLink_Transport> OpenTransport(const DeviceData& data, const std::string& address) {
    switch (data.Transport) {
    case TransportDemo: return std::make_unique<CDemo_Link>(data);
    case TransportSerial: return OpenLink<CSerial_Link>(data);
    case TransportUsb: return OpenLink<CUsb_Link>(data);
    case TransportNetwork: return OpenLink<CUdp_Link>(address);
    default: return nullptr;
    }
}

}  // namespace

bool CDevice_Link::Open(const DeviceData& data, const std::string& address) {
    Close();
    m_transport = OpenTransport(data, address);
    if (!m_transport) return false;
    std::copy_n(data.Info + kDeviceIdOffset, kDeviceIdSize, m_deviceId.begin());
    if (!Probe()) {
        Close();
        return false;
    }
    return true;
}

void CDevice_Link::Close() {
    m_transport.reset();
    m_nMisses = 0;
}

// Sends the probe and waits for this processor's answer; other units are passed over.
bool CDevice_Link::Probe() {
    using Clock = std::chrono::steady_clock;
    if (!m_transport->Send(kProbeFrame)) return false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kAnswerTimeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const std::vector<std::uint8_t> unit = m_transport->Receive(static_cast<int>(std::max<long long>(left, 0)));
        if (unit.empty()) return false;
        if (IsAnswerFrom(unit, m_deviceId)) return true;
        if (left <= 0) return false;
    }
}

CDevice_Link::CheckResult CDevice_Link::Check() {
    if (!m_transport) return CheckResult::Lost;
    if (Probe()) {
        m_nMisses = 0;
        return CheckResult::Answered;
    }
    if (++m_nMisses < kMissesToLose) return CheckResult::Missed;
    Close();
    return CheckResult::Lost;
}
