#include "UDP_Prot.h"

#include "Main_Window.h"

namespace {

constexpr long kPollWaitMicroseconds = 20;
constexpr WORD kSocketsVersion = MAKEWORD(1, 1);

}  // namespace

UDP_Prot::UDP_Prot(const platform::Ipv4Endpoint& destination) : m_destination(destination) {}

UDP_Prot::~UDP_Prot() { Close(); }

bool UDP_Prot::Open() {
    m_list.Clear();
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
    SendProbe();
    return true;
}

void UDP_Prot::Poll() {
    const int waiting = m_socket.WaitReadable(kPollWaitMicroseconds);
    if (waiting < 0) return;
    if (waiting > 0) {
        ReceiveAnswer();
    } else {
        HandOverAndProbe();
    }
}

void UDP_Prot::Close() {
    m_socket.Close();
    if (m_bStarted) platform::SocketsCleanup();
    m_bStarted = false;
    m_list.Clear();
}

// Only a datagram of exactly 73 bytes is an answer; anything else is dropped. The
// sender's address goes into a variable of its own, so no answer changes where the
// probe goes.
void UDP_Prot::ReceiveAnswer() {
    platform::Ipv4Endpoint sender;
    const int length = m_socket.ReceiveFrom(m_answer, sizeof m_answer, &sender);
    DiscoveryAnswer answer;
    if (length < 0 || !ReadDiscoveryAnswer(m_answer, static_cast<std::size_t>(length), answer)) return;
    if (FoundDeviceRecord* record = m_list.Append()) record->SetNetworkAnswer(answer);
}

// The message is sent, not posted: the handler has walked the list before it is
// cleared.
void UDP_Prot::HandOverAndProbe() {
    if (m_list.HandOver() && g_pMainDlg) g_pMainDlg->SendMessage(WM_SEARCH_RESULT, TransportNetwork, 0);
    m_list.Clear();
    SendProbe();
}

void UDP_Prot::SendProbe() { m_socket.SendTo(m_probe.Bytes, sizeof m_probe.Bytes, m_destination); }
