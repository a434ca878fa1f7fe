#include "UDP_Prot.h"

#include "Discovery_Trace.h"
#include "Main_Window.h"
#include "platform/Clock.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

constexpr long kPollWaitMicroseconds = 20;
constexpr WORD kSocketsVersion = MAKEWORD(1, 1);
// What one queued 73-byte answer costs in the receive queue: the kernel counts the
// whole buffer, 832 bytes on loopback and veth links; a little more leaves room.
constexpr int kQueueBytesPerAnswer = 1024;
constexpr platform::Ipv4Address kLimitedBroadcast{255, 255, 255, 255};

bool IsMulticast(const platform::Ipv4Address& a) { return a[0] >= 224 && a[0] <= 239; }

template <typename T>
bool Contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

UDP_Prot::UDP_Prot(const platform::Ipv4Endpoint& destination, HandOver handOver)
    : m_destination(destination), m_handOver(std::move(handOver)) {}

UDP_Prot::~UDP_Prot() { Close(); }

bool UDP_Prot::Open() {
    ClearCycle();
    platform::SocketsInfo info;
    if (platform::SocketsStartup(kSocketsVersion, &info) != 0) return false;
    if (info.wVersion != kSocketsVersion) {
        platform::SocketsCleanup();
        return false;
    }
    m_bStarted = true;
    // A socket that cannot be created leaves every later send and receive failing
    // without effect, as a failed send does.
    m_socket.Open();
    m_socket.SetBroadcast(true);
    // All answers of a cycle wait in the queue until the next tick reads them.
    const int granted = m_socket.SetReceiveBuffer(QUEUED_ANSWERS * kQueueBytesPerAnswer);
    Discovery_Trace("network: receive queue " + std::to_string(granted) + " bytes, about " +
                    std::to_string(std::max(granted, 0) / kQueueBytesPerAnswer) + " answers\n");
    SendProbes();
    return true;
}

void UDP_Prot::Poll() {
    if (Collect()) HandOverAndProbe();
}

void UDP_Prot::Close() {
    m_socket.Close();
    if (m_bStarted) platform::SocketsCleanup();
    m_bStarted = false;
    ClearCycle();
}

void UDP_Prot::ClearCycle() {
    m_list.Clear();
    m_cycleIds.clear();
}

// False when the tick's bounds or an error end it before the socket is empty. Reads are counted rather than datagrams, so a socket that says it
// is readable but gives nothing cannot hold the tick either.
bool UDP_Prot::Collect() {
    const std::uint64_t start = platform::ClockNow();
    int reads = 0;
    const auto bounded = [&] {
        return reads >= MAX_DATAGRAMS_PER_TICK || platform::ClockNow() - start >= MAX_TICK_MS;
    };
    for (int waiting = m_socket.WaitReadable(kPollWaitMicroseconds); waiting != 0; waiting = m_socket.WaitReadable(0)) {
        if (waiting < 0) return false;
        do {
            if (bounded()) return false;
            ++reads;
        } while (ReceiveAnswer());
    }
    return true;
}

// Takes one datagram; false when none was waiting. Only one of exactly 73 bytes is
// an answer, and only a processor's first answer of the cycle makes a record (it
// may hear several of a cycle's probes). The sender's address goes into a
// variable of its own, so no answer changes where the probes go.
bool UDP_Prot::ReceiveAnswer() {
    platform::Ipv4Endpoint sender;
    const int length = m_socket.ReceiveFrom(m_answer, sizeof m_answer, &sender);
    if (length < 0) return false;
    DiscoveryAnswer answer;
    if (!ReadDiscoveryAnswer(m_answer, static_cast<std::size_t>(length), answer)) return true;
    std::array<std::uint8_t, 6> id;
    std::copy(std::begin(answer.Info.DeviceId), std::end(answer.Info.DeviceId), id.begin());
    if (!m_cycleIds.insert(id).second) return true;
    if (FoundDeviceRecord* record = m_list.Append()) record->SetNetworkAnswer(answer);
    return true;
}

// The main window's message is sent, not posted: its handler has walked the list
// before it is cleared.
void UDP_Prot::HandOverAndProbe() {
    if (m_list.HandOver()) {
        if (m_handOver) m_handOver(m_list);
        else if (g_pMainDlg) g_pMainDlg->SendMessage(WM_SEARCH_RESULT, TransportNetwork, 0);
    }
    ClearCycle();
    SendProbes();
}

void UDP_Prot::SendProbes() {
    for (const platform::Ipv4Endpoint& target : ProbeTargets()) {
        m_socket.SendTo(m_probe.Bytes, sizeof m_probe.Bytes, target);
    }
}

// A broadcast destination widens to every interface; one aimed elsewhere (tests
// aim it at a loopback peer) stays where it is aimed. The interfaces are listed
// afresh for every probe, so one that comes up, goes down or changes its address
// counts from the next probe on.
std::vector<platform::Ipv4Endpoint> UDP_Prot::ProbeTargets() const {
    std::vector<platform::Ipv4Endpoint> targets{m_destination};
    const auto add = [&](const platform::Ipv4Address& address) {
        const platform::Ipv4Endpoint target{address, m_destination.port};
        if (!Contains(targets, target)) targets.push_back(target);
    };
    if (m_destination.address == kLimitedBroadcast) {
        for (const platform::Ipv4Address& broadcast : platform::ListDirectedBroadcasts()) add(broadcast);
    }
    for (const platform::Ipv4Address& address : m_addresses) add(address);
    return targets;
}

UDP_Prot::AddressCheck UDP_Prot::CheckAddress(const std::string& text, platform::Ipv4Address* address) {
    const std::optional<platform::Ipv4Address> parsed = platform::ParseIpv4Address(text);
    if (!parsed) return AddressCheck::NotDotted;
    if (*parsed == platform::Ipv4Address{}) return AddressCheck::Unspecified;
    if (IsMulticast(*parsed)) return AddressCheck::Multicast;
    if (*parsed == kLimitedBroadcast || Contains(platform::ListDirectedBroadcasts(), *parsed)) {
        return AddressCheck::Broadcast;
    }
    if (address) *address = *parsed;
    return AddressCheck::Accepted;
}

UDP_Prot::AddressCheck UDP_Prot::AddAddress(const std::string& text) {
    platform::Ipv4Address address;
    const AddressCheck check = CheckAddress(text, &address);
    if (check == AddressCheck::Accepted && !Contains(m_addresses, address)) m_addresses.push_back(address);
    return check;
}

bool UDP_Prot::RemoveAddress(const platform::Ipv4Address& address) {
    const auto it = std::find(m_addresses.begin(), m_addresses.end(), address);
    if (it == m_addresses.end()) return false;
    m_addresses.erase(it);
    return true;
}
