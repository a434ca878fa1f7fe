// Network discovery against processors played by UDP sockets on loopback and by
// procsim, in the test's own network namespace. Datagrams are waited for on the
// kernel's UDP counters, never by a pause; ticks are direct Poll calls.
#include "LoopbackPeer.h"
#include "Main_Window.h"
#include "NetnsPair.h"
#include "UDP_Prot.h"
#include "UdpCounters.h"
#include "platform/App.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <set>

namespace {

using Bytes = std::vector<std::uint8_t>;
using platform::Ipv4Address;

const Bytes kProbe(DISCOVERY_PROBE.Bytes, DISCOVERY_PROBE.Bytes + sizeof DISCOVERY_PROBE.Bytes);

// Stands in for the main window: keeps a copy of every list handed over to it.
class HandOverSink : public CWnd {
public:
    const UDP_Prot* udp = nullptr;
    std::vector<WPARAM> kinds;
    std::vector<std::vector<FoundDeviceRecord>> lists;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_SEARCH_RESULT) return CWnd::WindowProc(message, wParam, lParam);
        kinds.push_back(wParam);
        std::vector<FoundDeviceRecord>& copy = lists.emplace_back();
        const SearchList& list = udp->GetSearchList();
        for (std::size_t i = 0; i < list.GetCount(); ++i) copy.push_back(*list.GetAt(i));
        return 1;
    }
};

// A 73-byte answer with arbitrary bytes around the info block; its DeviceId
// differs with the seed.
Bytes Answer(std::uint8_t seed) {
    Bytes bytes(sizeof(DiscoveryAnswer));
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(seed * 31 + i * 7);
    return bytes;
}

Bytes InfoOf(const FoundDeviceRecord& record) {
    const auto* info = reinterpret_cast<const std::uint8_t*>(&record.Info);
    return Bytes(info, info + sizeof record.Info);
}

Bytes InfoOf(const Bytes& answer) { return Bytes(answer.begin() + 4, answer.begin() + 72); }

void ExpectNetworkRecord(const FoundDeviceRecord& record, const Bytes& answer) {
    EXPECT_EQ(InfoOf(record), InfoOf(answer));
    EXPECT_EQ(record.Transport, TransportNetwork);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.SerialPort), 20), std::string(20, ' '));
    EXPECT_EQ(Bytes(record.Spare, record.Spare + 12), Bytes(12, 0));
}

void ExpectRecords(const std::vector<FoundDeviceRecord>& records, const std::vector<Bytes>& answers) {
    ASSERT_EQ(records.size(), answers.size());
    for (std::size_t i = 0; i < answers.size(); ++i) ExpectNetworkRecord(records[i], answers[i]);
}

class UdpProtTest : public ::testing::Test {
protected:
    // The clock stands still, so only the count of datagrams bounds a tick: a
    // loaded machine cannot stretch a tick past its time.
    void SetUp() override {
        platform::InitApplication();
        platform::ClockSetManual(true);
        platform::SetSocketsStartupRefused(false);
        platform::SetSocketsGrantedVersion(MAKEWORD(1, 1));
        sink.Create("VQSink", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
        sink.udp = &udp;
        g_pMainDlg = &sink;
    }
    void TearDown() override {
        g_pMainDlg = nullptr;
        platform::ClockSetManual(false);
        platform::SetSocketsStartupRefused(false);
        platform::SetSocketsGrantedVersion(MAKEWORD(1, 1));
    }

    // Opens the transport and answers where its probes come from.
    platform::Ipv4Endpoint OpenAndTakeProbe() {
        EXPECT_TRUE(udp.Open());
        const auto probe = processor.Receive();
        EXPECT_TRUE(probe && probe->bytes == kProbe);
        return probe ? probe->sender : platform::Ipv4Endpoint{};
    }

    // Sends each datagram from a socket of its own, as processors on other ports
    // would, and waits until the kernel has queued them all.
    void SendFromNewPorts(const platform::Ipv4Endpoint& to, const std::vector<Bytes>& datagrams) {
        const netns::UdpCounters before = netns::ReadUdpCounters();
        for (const Bytes& bytes : datagrams) {
            answerers.push_back(std::make_unique<LoopbackPeer>());
            answerers.back()->SendTo(to, bytes.data(), bytes.size());
        }
        ExpectAllQueued(before, datagrams.size());
    }

    static void ExpectAllQueued(const netns::UdpCounters& before, std::size_t count) {
        const netns::UdpCounters after = netns::WaitForUdpSent(before, count);
        EXPECT_EQ(after.sent - before.sent, count);
        EXPECT_EQ(after.queueFull, before.queueFull) << "datagrams dropped for a full receive queue";
    }

    bool ProbeArrived() {
        const auto d = processor.Receive(100);
        return d && d->bytes == kProbe;
    }

    LoopbackPeer processor;  // listens where the probes go
    UDP_Prot udp{processor.Endpoint()};
    HandOverSink sink;
    std::vector<std::unique_ptr<LoopbackPeer>> answerers;
};

TEST_F(UdpProtTest, EveryAnswerWaitingIsHandedOverAndProbedAgainInOneTick) {
    const auto source = OpenAndTakeProbe();
    const std::vector<Bytes> answers{Answer(1), Answer(2), Answer(3)};
    SendFromNewPorts(source, answers);

    udp.Poll();
    ASSERT_EQ(sink.lists.size(), 1u);
    EXPECT_EQ(sink.kinds, std::vector<WPARAM>{TransportNetwork});
    ExpectRecords(sink.lists[0], answers);
    EXPECT_EQ(udp.GetSearchList().GetCount(), 0u);
    EXPECT_TRUE(ProbeArrived());
    EXPECT_FALSE(processor.Receive(50));
}

TEST_F(UdpProtTest, WithoutAnswersEveryTickProbesAndNothingIsHandedOver) {
    OpenAndTakeProbe();
    for (int tick = 0; tick < 3; ++tick) {
        udp.Poll();
        EXPECT_TRUE(ProbeArrived()) << tick;
    }
    EXPECT_TRUE(sink.lists.empty());
}

// Datagrams of any other length, longer ones included, are read and dropped in
// the same tick as the answers around them.
TEST_F(UdpProtTest, JunkBetweenAnswersIsDroppedWithoutDelayingTheHandOver) {
    const auto source = OpenAndTakeProbe();
    std::vector<Bytes> datagrams, answers;
    for (const std::size_t length : {0u, 14u, 72u, 74u, 1400u, 65000u}) {
        Bytes junk = Answer(3);
        junk.resize(length, 0xAB);
        if (length == 14) junk = kProbe;
        answers.push_back(Answer(static_cast<std::uint8_t>(40 + answers.size())));
        datagrams.push_back(answers.back());
        datagrams.push_back(junk);
    }
    SendFromNewPorts(source, datagrams);

    udp.Poll();
    ASSERT_EQ(sink.lists.size(), 1u);
    ExpectRecords(sink.lists[0], answers);
    EXPECT_TRUE(ProbeArrived());
}

TEST_F(UdpProtTest, RandomDatagramsNeverCorruptTheRecordsOfRealAnswers) {
    const auto source = OpenAndTakeProbe();
    std::mt19937 random(20240611);
    std::vector<Bytes> datagrams, answers;
    for (int i = 0; i < 200; ++i) {
        const bool answer = random() % 3 == 0;
        const std::size_t other = random() % 300;
        Bytes bytes(answer ? 73 : other == 73 ? 74 : other);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        if (answer) answers.push_back(bytes);
        datagrams.push_back(bytes);
    }
    SendFromNewPorts(source, datagrams);
    udp.Poll();
    ASSERT_EQ(sink.lists.size(), 1u);
    ExpectRecords(sink.lists[0], answers);
}

// A processor that hears several probes of a cycle (limited and directed broadcast,
// or its address added as well) answers each; its first answer counts. The next
// cycle finds it again.
TEST_F(UdpProtTest, ACyclesDuplicateAnswersMakeOneRecordTheFirst) {
    const auto source = OpenAndTakeProbe();
    Bytes renamed = Answer(7);
    renamed[30] ^= 0xFF;  // same DeviceId, another name
    SendFromNewPorts(source, {Answer(7), Answer(8), renamed, Answer(7), Answer(8)});
    udp.Poll();
    ASSERT_EQ(sink.lists.size(), 1u);
    ExpectRecords(sink.lists[0], {Answer(7), Answer(8)});

    SendFromNewPorts(source, {renamed, Answer(7)});
    udp.Poll();
    ASSERT_EQ(sink.lists.size(), 2u);
    ExpectRecords(sink.lists[1], {renamed});
}

TEST_F(UdpProtTest, ATickReadsAtMostItsBoundAndTheNextTickGoesOn) {
    const auto source = OpenAndTakeProbe();
    const int total = UDP_Prot::MAX_DATAGRAMS_PER_TICK + 52;
    LoopbackPeer flood;
    const Bytes junk(20, 0x5A);
    const netns::UdpCounters before = netns::ReadUdpCounters();
    flood.SendTo(source, Answer(1).data(), 73);
    for (int i = 2; i < total; ++i) flood.SendTo(source, junk.data(), junk.size());
    flood.SendTo(source, Answer(2).data(), 73);
    ExpectAllQueued(before, total);

    udp.Poll();
    EXPECT_TRUE(sink.lists.empty());
    EXPECT_EQ(udp.GetSearchList().GetCount(), 1u);
    EXPECT_FALSE(processor.Receive(50));

    udp.Poll();
    ASSERT_EQ(sink.lists.size(), 1u);
    ExpectRecords(sink.lists[0], {Answer(1), Answer(2)});
    EXPECT_TRUE(ProbeArrived());
}

TEST_F(UdpProtTest, EveryProbeGoesToTheConfiguredPortWhateverPortsTheAnswersCameFrom) {
    const auto source = OpenAndTakeProbe();
    for (int cycle = 0; cycle < 4; ++cycle) {
        SendFromNewPorts(source, {Answer(static_cast<std::uint8_t>(10 + cycle)), Answer(static_cast<std::uint8_t>(20 + cycle))});
        udp.Poll();
        EXPECT_TRUE(ProbeArrived()) << cycle;
    }
    EXPECT_EQ(sink.lists.size(), 4u);
    for (const auto& answerer : answerers) EXPECT_FALSE(answerer->Receive(0));
}

struct Refusal {
    bool refused;
    WORD granted;
};

// The case's name in the test list; printed as bytes, the struct's padding would
// make it differ from run to run.
void PrintTo(const Refusal& r, std::ostream* out) {
    if (r.refused) *out << "refused";
    else *out << "version " << (r.granted & 0xFF) << "." << (r.granted >> 8);
}

class UdpProtRefusal : public UdpProtTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(UdpProtRefusal, OpenFailsWithoutProbingAndLeavesTheLibraryStopped) {
    platform::SetSocketsStartupRefused(GetParam().refused);
    platform::SetSocketsGrantedVersion(GetParam().granted);
    EXPECT_FALSE(udp.Open());
    EXPECT_EQ(platform::SocketsStartupCount(), 0);
    udp.Poll();
    udp.Close();
    EXPECT_FALSE(processor.Receive(100));
    EXPECT_EQ(platform::SocketsStartupCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sockets, UdpProtRefusal,
                         ::testing::Values(Refusal{true, MAKEWORD(1, 1)}, Refusal{false, MAKEWORD(2, 2)},
                                           Refusal{false, MAKEWORD(1, 0)}));

TEST_F(UdpProtTest, CloseStopsTheLibraryOnceAndSilencesPolls) {
    const auto source = OpenAndTakeProbe();
    UDP_Prot other{processor.Endpoint()};
    ASSERT_TRUE(other.Open());
    processor.Receive();
    EXPECT_EQ(platform::SocketsStartupCount(), 2);

    SendFromNewPorts(source, {Answer(5)});
    udp.Close();
    udp.Close();
    EXPECT_EQ(platform::SocketsStartupCount(), 1);
    udp.Poll();
    EXPECT_FALSE(processor.Receive(50));
    EXPECT_TRUE(sink.lists.empty());
}

// A venue's worth of processors played by procsim on loopback: their answers come
// in one burst, which the receive queue holds whole, and the first tick after the
// probe hands them all over.
TEST_F(UdpProtTest, ThreeHundredProcessorsAreHandedOverByTheFirstTick) {
    std::vector<std::string> devices;
    for (int i = 0; i < 300; ++i) {
        char device[64];
        std::snprintf(device, sizeof device, "id=0A0B0C0D%04X,model=3,ip=10.1.%d.%d", i, i / 200, i % 200 + 1);
        devices.push_back(device);
    }
    netns::Simulator procsim("", devices);
    ASSERT_EQ(procsim.ReadyLine(), "procsim: listening on 0.0.0.0:8234");

    std::vector<std::vector<std::string>> handOvers;
    UDP_Prot venue({{127, 0, 0, 1}, 8234}, [&](const SearchList& list) {
        std::vector<std::string>& ids = handOvers.emplace_back();
        for (std::size_t i = 0; i < list.GetCount(); ++i) ids.push_back(list.GetAt(i)->Info.GetAddressText());
    });
    const netns::UdpCounters before = netns::ReadUdpCounters();
    ASSERT_TRUE(venue.Open());
    // The probe, and procsim's 300 answers to it.
    const netns::UdpCounters after = netns::WaitForUdpSent(before, 301);
    EXPECT_EQ(after.sent - before.sent, 301u);
    EXPECT_EQ(after.queueFull, before.queueFull) << "answers dropped for a full receive queue";

    venue.Poll();
    ASSERT_EQ(handOvers.size(), 1u);
    ASSERT_EQ(handOvers[0].size(), 300u);
    EXPECT_EQ(std::set<std::string>(handOvers[0].begin(), handOvers[0].end()).size(), 300u);
    EXPECT_EQ(handOvers[0].front(), "10.1.0.1");
    EXPECT_EQ(handOvers[0].back(), "10.1.1.100");
}

// Where the probes really go: a socket on every address of the namespace sees the
// destination of each datagram (broadcasts sent from the machine loop back to it).
class ProbeListener {
public:
    ProbeListener() {
        m_fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        socklen_t length = sizeof a;
        const int on = 1;
        setsockopt(m_fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
        bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &length);
        port = ntohs(a.sin_port);
    }
    ~ProbeListener() { close(m_fd); }

    // The destinations of the probes that arrive until none comes for 200 ms.
    std::vector<std::string> Destinations() {
        std::vector<std::string> out;
        pollfd fd{m_fd, POLLIN, 0};
        while (poll(&fd, 1, 200) == 1) {
            std::uint8_t data[64];
            char control[CMSG_SPACE(sizeof(in_pktinfo))];
            iovec io{data, sizeof data};
            msghdr message{};
            message.msg_iov = &io;
            message.msg_iovlen = 1;
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            if (recvmsg(m_fd, &message, 0) != sizeof DISCOVERY_PROBE.Bytes) continue;
            for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
                if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_PKTINFO) continue;
                in_pktinfo info;
                std::memcpy(&info, CMSG_DATA(c), sizeof info);
                Ipv4Address address;
                std::memcpy(address.data(), &info.ipi_addr, 4);
                out.push_back(platform::Ipv4AddressText(address));
            }
        }
        return out;
    }

    std::uint16_t port = 0;

private:
    int m_fd = -1;
};

// Where the probes go as the machine's interfaces change: veth pairs in a namespace
// of the test's own, with both ends up and an address given as for "ip addr add".
class TargetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!netns::CanMakeNamespaces()) GTEST_SKIP() << "needs root and iproute2";
        name = net.AddNamespace("targets");
        ASSERT_TRUE(net.ready);
        inside = std::make_unique<netns::InNamespace>(name);
        ASSERT_TRUE(inside->entered);
    }
    void AddInterface(const std::string& device, const std::vector<std::string>& address, bool up = true) {
        std::vector<std::string> add{"addr", "add"};
        add.insert(add.end(), address.begin(), address.end());
        add.insert(add.end(), {"dev", device});
        net.In(name, {"link", "add", device, "type", "veth", "peer", "name", device + "p"});
        net.In(name, add);
        net.In(name, {"link", "set", device + "p", "up"});
        if (up) net.In(name, {"link", "set", device, "up"});
        ASSERT_TRUE(net.ready) << device;
    }

    netns::Topology net;
    std::string name;
    std::unique_ptr<netns::InNamespace> inside;
};

TEST_F(TargetsTest, ProbesGoToEveryInterfacesBroadcastAndTheAddedAddressesAsInterfacesChange) {
    AddInterface("vqd0", {"10.9.8.7/24"});                             // broadcast from the mask
    AddInterface("vqd1", {"10.7.1.1/24", "broadcast", "10.7.1.254"});  // configured broadcast
    AddInterface("vqd2", {"10.5.0.1/32"});                             // no broadcast address
    AddInterface("vqd3", {"10.6.0.1/24"}, false);                      // down for now
    // The limited broadcast leaves by the default route.
    ASSERT_TRUE(net.In(name, {"route", "add", "default", "dev", "vqd1"}));

    ProbeListener listener;
    UDP_Prot udp({{255, 255, 255, 255}, listener.port}, [](const SearchList&) {});
    EXPECT_EQ(udp.AddAddress("127.0.0.3"), UDP_Prot::AddressCheck::Accepted);
    EXPECT_EQ(udp.AddAddress("127.0.0.3"), UDP_Prot::AddressCheck::Accepted);
    ASSERT_TRUE(udp.Open());
    EXPECT_EQ(listener.Destinations(),
              (std::vector<std::string>{"255.255.255.255", "10.9.8.255", "10.7.1.254", "127.0.0.3"}));

    ASSERT_TRUE(net.In(name, {"link", "set", "vqd3", "up"}));
    ASSERT_TRUE(net.In(name, {"link", "del", "vqd0"}));
    EXPECT_TRUE(udp.RemoveAddress({127, 0, 0, 3}));
    EXPECT_EQ(udp.AddAddress("127.0.0.4"), UDP_Prot::AddressCheck::Accepted);
    udp.Poll();
    EXPECT_EQ(listener.Destinations(),
              (std::vector<std::string>{"255.255.255.255", "10.7.1.254", "10.6.0.255", "127.0.0.4"}));
    // The broadcast address of one of the machine's subnets is no processor's.
    EXPECT_EQ(UDP_Prot::CheckAddress("10.6.0.255"), UDP_Prot::AddressCheck::Broadcast);
}

// Forms that only typed text can take (a command line); the dialog's tests cover
// the rest.
TEST(UdpProtAddresses, OnlyAWholeDottedAddressIsTaken) {
    for (const char* text : {"", "10.0.0", "10.0.0.1.2", "10.0.0.256", "010.0.0.1", " 10.0.0.1", "10.0.0.1 ",
                             "ten.0.0.1", "10.0.0.0/24", "0x0A.0.0.1"}) {
        EXPECT_EQ(UDP_Prot::CheckAddress(text), UDP_Prot::AddressCheck::NotDotted) << text;
    }
    Ipv4Address address{};
    EXPECT_EQ(UDP_Prot::CheckAddress("10.201.4.2", &address), UDP_Prot::AddressCheck::Accepted);
    EXPECT_EQ(address, (Ipv4Address{10, 201, 4, 2}));
    UDP_Prot udp;
    EXPECT_EQ(udp.AddAddress("239.255.255.250"), UDP_Prot::AddressCheck::Multicast);
    EXPECT_TRUE(udp.GetAddresses().empty());
    EXPECT_FALSE(udp.RemoveAddress({10, 201, 4, 2}));
}

}  // namespace
