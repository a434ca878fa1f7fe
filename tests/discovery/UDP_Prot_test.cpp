// Network discovery against processors played by UDP sockets on loopback.
#include "LoopbackPeer.h"
#include "Main_Window.h"
#include "UDP_Prot.h"
#include "platform/App.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>
#include <thread>

namespace {

using Bytes = std::vector<std::uint8_t>;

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

// A 73-byte answer with arbitrary bytes around the info block.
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

// Loopback delivers at once; the pause only makes sure the datagram waits before the tick.
void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }

class UdpProtTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::InitApplication();
        platform::SetSocketsStartupRefused(false);
        platform::SetSocketsGrantedVersion(MAKEWORD(1, 1));
        sink.Create("VQSink", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
        sink.udp = &udp;
        g_pMainDlg = &sink;
    }
    void TearDown() override {
        g_pMainDlg = nullptr;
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

    // Sends from a socket of its own, as another processor on another port would.
    void AnswerFromNewPort(const platform::Ipv4Endpoint& to, const Bytes& bytes) {
        answerers.push_back(std::make_unique<LoopbackPeer>());
        answerers.back()->SendTo(to, bytes.data(), bytes.size());
        Settle();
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

TEST_F(UdpProtTest, TwoAnswersAreStoredOnePerTickThenHandedOverOnce) {
    const auto source = OpenAndTakeProbe();
    const Bytes first = Answer(1), second = Answer(2);
    AnswerFromNewPort(source, first);
    AnswerFromNewPort(source, second);

    udp.Poll();
    EXPECT_EQ(udp.GetSearchList().GetCount(), 1u);
    udp.Poll();
    EXPECT_EQ(udp.GetSearchList().GetCount(), 2u);
    EXPECT_TRUE(sink.lists.empty());
    EXPECT_FALSE(processor.Receive(50));

    udp.Poll();
    ASSERT_EQ(sink.lists.size(), 1u);
    EXPECT_EQ(sink.kinds, std::vector<WPARAM>{TransportNetwork});
    ASSERT_EQ(sink.lists[0].size(), 2u);
    ExpectNetworkRecord(sink.lists[0][0], first);
    ExpectNetworkRecord(sink.lists[0][1], second);
    EXPECT_EQ(udp.GetSearchList().GetCount(), 0u);
    EXPECT_TRUE(ProbeArrived());
}

TEST_F(UdpProtTest, WithoutAnswersEveryTickProbesAndNothingIsHandedOver) {
    OpenAndTakeProbe();
    for (int tick = 0; tick < 3; ++tick) {
        udp.Poll();
        EXPECT_TRUE(ProbeArrived()) << tick;
    }
    EXPECT_TRUE(sink.lists.empty());
}

TEST_F(UdpProtTest, DatagramsOfAnyOtherLengthAreDroppedAndTheTickSendsNoProbe) {
    const auto source = OpenAndTakeProbe();
    for (const std::size_t length : {0u, 14u, 72u, 74u, 1400u}) {
        Bytes bytes = Answer(3);
        bytes.resize(length, 0xAB);
        if (length == 14) bytes = kProbe;
        AnswerFromNewPort(source, bytes);
        udp.Poll();
        EXPECT_EQ(udp.GetSearchList().GetCount(), 0u) << length;
        EXPECT_FALSE(processor.Receive(20)) << length;
    }
    AnswerFromNewPort(source, Answer(4));
    udp.Poll();
    ASSERT_EQ(udp.GetSearchList().GetCount(), 1u);
    ExpectNetworkRecord(*udp.GetSearchList().GetAt(0), Answer(4));
    EXPECT_TRUE(sink.lists.empty());
}

TEST_F(UdpProtTest, RandomDatagramsNeverCorruptTheRecordsOfRealAnswers) {
    const auto source = OpenAndTakeProbe();
    std::mt19937 random(20240611);
    std::vector<Bytes> answers;
    for (int i = 0; i < 200; ++i) {
        const bool answer = random() % 3 == 0;
        const std::size_t other = random() % 300;
        Bytes bytes(answer ? 73 : other == 73 ? 74 : other);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        if (answer) answers.push_back(bytes);
        AnswerFromNewPort(source, bytes);
        udp.Poll();
    }
    udp.Poll();
    ASSERT_EQ(sink.lists.size(), 1u);
    ASSERT_EQ(sink.lists[0].size(), answers.size());
    for (std::size_t i = 0; i < answers.size(); ++i) ExpectNetworkRecord(sink.lists[0][i], answers[i]);
}

TEST_F(UdpProtTest, EveryProbeGoesToTheConfiguredPortWhateverPortsTheAnswersCameFrom) {
    const auto source = OpenAndTakeProbe();
    for (int cycle = 0; cycle < 4; ++cycle) {
        AnswerFromNewPort(source, Answer(static_cast<std::uint8_t>(10 + cycle)));
        AnswerFromNewPort(source, Answer(static_cast<std::uint8_t>(20 + cycle)));
        udp.Poll();
        udp.Poll();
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

TEST_F(UdpProtTest, CloseStopsTheLibraryOnceClearsTheListAndSilencesPolls) {
    const auto source = OpenAndTakeProbe();
    UDP_Prot other{processor.Endpoint()};
    ASSERT_TRUE(other.Open());
    processor.Receive();
    EXPECT_EQ(platform::SocketsStartupCount(), 2);

    AnswerFromNewPort(source, Answer(5));
    udp.Poll();
    ASSERT_EQ(udp.GetSearchList().GetCount(), 1u);
    udp.Close();
    udp.Close();
    EXPECT_EQ(udp.GetSearchList().GetCount(), 0u);
    EXPECT_EQ(platform::SocketsStartupCount(), 1);
    udp.Poll();
    EXPECT_FALSE(processor.Receive(50));
    EXPECT_TRUE(sink.lists.empty());
}

}  // namespace
