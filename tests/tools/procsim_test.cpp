// procsim in network mode, run as a process on loopback.
#include "FoundDevice.h"
#include "Processor_Frame.h"
#include "ProcsimProcess.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The probe as it goes on the wire: the first 14 bytes of DISCOVERY_PROBE.Bytes, copied once so
// that every test sends the same bytes.
const Bytes kProbe(DISCOVERY_PROBE.Bytes, DISCOVERY_PROBE.Bytes + 14);
// A --device spec for procsim. The first test expects each field to come back unchanged in the
// discovery answer, including the non-ASCII location and DeviceId bytes 0 and 5 (0x0A and 0x0F).
const char* const kHall = "id=0A0B0C0D0E0F,model=3,ip=10.0.0.5,name=Hall,location=舞台,group=2";
// Has no location key, so its answer must carry an empty location text. Its name also holds a
// space.
const char* const kStage = "id=0A0B0C0D0E10,model=18,ip=192.168.1.100,name=Stage 2,group=7";

// A UDP socket on an ephemeral loopback port.
class CClient {
public:
    // Binding to port 0 lets the kernel pick a free port, so two clients in one test get distinct
    // senders and procsim's replies can be told apart by address.
    CClient() : m_fd(socket(AF_INET, SOCK_DGRAM, 0)) {
        sockaddr_in local = Loopback(0);
        bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    }
    ~CClient() { close(m_fd); }
    CClient(const CClient&) = delete;
    CClient& operator=(const CClient&) = delete;

    // True only when the whole datagram went out. A failed or short sendto gives false.
    bool Send(const Bytes& data, std::uint16_t port) const {
        const sockaddr_in to = Loopback(port);
        return sendto(m_fd, data.data(), data.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) ==
               static_cast<ssize_t>(data.size());
    }

    // Waits up to timeoutMs for one datagram. Gives nullopt on time-out or poll error. Otherwise
    // gives the datagram cut to the length received, or empty if recv failed. A datagram over 2048
    // bytes would be truncated by recv.
    std::optional<Bytes> Receive(int timeoutMs) const {
        pollfd fd{m_fd, POLLIN, 0};
        if (poll(&fd, 1, timeoutMs) != 1) {
            return std::nullopt;
        }
        Bytes data(2048);
        const ssize_t n = recv(m_fd, data.data(), data.size(), 0);
        data.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
        return data;
    }

private:
    static sockaddr_in Loopback(std::uint16_t port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    int m_fd;
};

// The answers to one probe: `count` 73-byte datagrams, then silence.
std::vector<DiscoveryAnswer> ProbeAndCollect(const CClient& client, std::uint16_t port, std::size_t count) {
    std::vector<DiscoveryAnswer> answers;
    EXPECT_TRUE(client.Send(kProbe, port));
    // Each answer may take up to 3 s, so a slow procsim still fits. On silence the loop stops
    // early and returns fewer than count, leaving the caller's size check to report the shortfall.
    while (answers.size() < count) {
        const auto datagram = client.Receive(3000);
        if (!datagram) {
            break;
        }
        DiscoveryAnswer answer{};
        // The datagram's size is printed on a parse failure, so a wrong-length reply shows at
        // once.
        EXPECT_TRUE(ReadDiscoveryAnswer(datagram->data(), datagram->size(), answer)) << datagram->size();
        answers.push_back(answer);
    }
    // After count answers, a 200 ms quiet window must pass. With count 2 and three replies, the
    // test fails here rather than at the size check.
    EXPECT_FALSE(client.Receive(200)) << "more answers than processors";
    return answers;
}

class ProcsimTest : public testing::Test {
protected:
    // Port 0 lets procsim choose its own port, which WaitReady reports. Each spec becomes one
    // --device pair in the given order, and the tests expect answers in that same order. A
    // reported port of 0 means procsim never reported ready.
    void Start(const std::vector<std::string>& devices) {
        std::vector<std::string> args{"--bind", "127.0.0.1", "--port", "0"};
        for (const std::string& device : devices) {
            args.insert(args.end(), {"--device", device});
        }
        m_procsim.emplace(args);
        m_port = m_procsim->WaitReady();
        ASSERT_NE(m_port, 0) << "procsim did not report ready";
    }

    // Held in an optional so a test can start a new procsim with emplace, which destroys the one
    // before it first.
    std::optional<CProcsim> m_procsim;
    std::uint16_t m_port = 0;
};

TEST_F(ProcsimTest, AnswersAProbeOncePerProcessorInOrder) {
    Start({kHall, kStage});
    CClient client;
    const auto answers = ProbeAndCollect(client, m_port, 2);
    ASSERT_EQ(answers.size(), 2u);

    const DeviceInfoBlock& hall = answers[0].Info;
    EXPECT_EQ(hall.DeviceId[0], 0x0A);
    EXPECT_EQ(hall.DeviceId[5], 0x0F);
    EXPECT_EQ(hall.MachineType, 3);
    EXPECT_EQ(hall.GetAddressText(), "10.0.0.5");
    EXPECT_EQ(hall.GetNameText(), "Hall");
    EXPECT_EQ(hall.GetLocationText(), "舞台");
    EXPECT_EQ(hall.Group, 2);

    const DeviceInfoBlock& stage = answers[1].Info;
    EXPECT_EQ(stage.DeviceId[5], 0x10);
    EXPECT_EQ(stage.MachineType, 18);
    EXPECT_EQ(stage.GetAddressText(), "192.168.1.100");
    EXPECT_EQ(stage.GetNameText(), "Stage 2");
    EXPECT_EQ(stage.GetLocationText(), "");
    EXPECT_EQ(stage.Group, 7);

    // The framing rebuilt from the received info block must match the datagram byte for byte. This
    // checks that procsim's header and check byte equal MakeDiscoveryAnswer's.
    for (const DiscoveryAnswer& answer : answers) {
        const DiscoveryAnswer framed = MakeDiscoveryAnswer(answer.Info);
        EXPECT_EQ(std::memcmp(&answer, &framed, sizeof framed), 0) << "header and check byte";
    }
}

TEST_F(ProcsimTest, AnswersGoToEachProbesSender) {
    Start({kHall});
    CClient first;
    CClient second;
    // second's probe goes out first and is only read after first has collected its own answer. If
    // answers went to one fixed peer, one client would get both answers and the other none.
    ASSERT_TRUE(second.Send(kProbe, m_port));
    EXPECT_EQ(ProbeAndCollect(first, m_port, 1).size(), 1u);
    const auto answer = second.Receive(3000);
    ASSERT_TRUE(answer);
    // 73 bytes is the length of one answer, as ProbeAndCollect counts it.
    EXPECT_EQ(answer->size(), 73u);
}

TEST_F(ProcsimTest, IgnoresJunkOfAnyLengthAndKeepsAnswering) {
    Start({kHall, kStage});
    CClient client;
    // A fixed seed makes the 300 junk datagrams identical on every run, so a failure can be
    // reproduced.
    std::mt19937 random(8234);
    for (int i = 0; i < 300; ++i) {
        Bytes junk;
        if (i % 3 == 0) { // a probe with one byte changed
            junk = kProbe;
            // XOR with a value from 1 to 255, never 0, so the chosen byte always differs from the
            // probe's.
            junk[random() % junk.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
        } else {
            // Lengths around the 14-byte probe and the 73-byte answer, plus an empty datagram and
            // large ones.
            const std::size_t lengths[] = {0, 1, 13, 15, 72, 73, 74, 1500, 65000};
            // When i % 3 == 1 a length comes from the table; when i % 3 == 2 a random length from
            // 0 to 599 is used.
            junk.resize(i % 3 == 1 ? lengths[random() % std::size(lengths)] : random() % 600);
            for (auto& b : junk) {
                b = static_cast<std::uint8_t>(random());
            }
        }
        // Stops at the first send that fails, printing the junk's length.
        ASSERT_TRUE(client.Send(junk, m_port)) << junk.size();
    }
    // A probe with a byte changed may still be a frame, and frames get their
    // acknowledgement (a bad check byte included); nothing else is answered.
    while (const auto reply = client.Receive(300)) {
        Frame ack;
        // The loop ends after 300 ms of silence. Any reply in that time must decode as a whole
        // frame with kReplyFlag set.
        ASSERT_EQ(DecodeFrame(*reply, ack), FrameCheck::Whole) << "junk was answered";
        EXPECT_NE(ack.Command & kReplyFlag, 0);
    }
    // After the junk, procsim must still be running and still answer the probe for both
    // processors.
    EXPECT_TRUE(m_procsim->Running());
    EXPECT_EQ(ProbeAndCollect(client, m_port, 2).size(), 2u);
}

TEST_F(ProcsimTest, EndsCleanlyOnTermAndInt) {
    // Each pass starts a fresh procsim, since Start re-emplaces it, and expects exit status 0
    // after that signal.
    for (const int signal : {SIGTERM, SIGINT}) {
        Start({kHall});
        EXPECT_EQ(m_procsim->Stop(signal), 0) << signal;
    }
}

TEST_F(ProcsimTest, BusyPortIsASocketFailure) {
    Start({kHall});
    // A second procsim on the port the first one holds must exit with status 1. Stop without a
    // signal yields its exit status.
    CProcsim second({"--bind", "127.0.0.1", "--port", std::to_string(m_port), "--device", kStage});
    EXPECT_EQ(second.Stop(), 1);
}

TEST(Procsim, BadArgumentsAreAUsageError) {
    // Each case must end with status 2: no arguments at all, no --device, a short id, a port above
    // 65535, an unknown option, and --bind without its value.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--port", "8234"},
        {"--device", "id=0A0B"},
        {"--device", kHall, "--port", "70000"},
        {"--device", kHall, "--colour", "red"},
        {"--device", kHall, "--bind"},
    };
    for (const auto& args : cases) {
        CProcsim procsim(args);
        // The last argument names the case in the failure message, or nothing for the empty one.
        EXPECT_EQ(procsim.Stop(), 2) << (args.empty() ? "" : args.back());
    }
}

} // namespace
