// USB discovery against simulated bridges, on the manual clock.
#include "CH9326Sim.h"
#include "CH9326SimSocket.h"
#include "SearchUsb.h"
#include "Sim_Processor.h"
#include "WorkerSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <future>
#include <string>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// What sits on a bridge's serial side, and how often a probe reached it.
struct Responder {
    enum class Mode { Answer, Short, Long, Silent };
    SimProcessor Processor;
    Mode Answers = Mode::Answer;
    std::atomic<int> Probes{0};

    static std::size_t Respond(void* context, const std::uint8_t* received, std::size_t length,
                               std::uint8_t* reply, std::size_t) {
        auto& self = *static_cast<Responder*>(context);
        const auto answer = AnswerProbe(self.Processor, received, length);
        if (!answer) return 0;
        ++self.Probes;
        std::memcpy(reply, &*answer, sizeof *answer);
        switch (self.Answers) {
        case Mode::Answer: return sizeof *answer;
        case Mode::Short: return sizeof *answer - 1;
        case Mode::Long: reply[sizeof *answer] = 0; return sizeof *answer + 1;
        case Mode::Silent: return 0;
        }
        return 0;
    }
};

// One bridge served over the library's socket that is pulled out mid-step: the
// probe's write reaches it, and instead of answering it closes the connection,
// stops listening and removes its socket, as a bridge unplugged while probed.
class CVanishingBridge {
public:
    explicit CVanishingBridge(std::string path)
        : m_path(std::move(path)), m_listener(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, m_path.c_str(), sizeof address.sun_path - 1);
        m_bListening = bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       listen(m_listener, 4) == 0;
        m_thread = std::thread([this] { Run(); });
    }
    ~CVanishingBridge() {
        m_bStop = true;
        m_thread.join();
        if (m_listener >= 0) close(m_listener);
        unlink(m_path.c_str());
    }
    CVanishingBridge(const CVanishingBridge&) = delete;
    CVanishingBridge& operator=(const CVanishingBridge&) = delete;

    bool Listening() const { return m_bListening; }
    bool Vanished() const { return m_bVanished; }

private:
    void Run() {
        while (!m_bStop && !m_bVanished) {
            pollfd fd{m_listener, POLLIN, 0};
            if (poll(&fd, 1, 20) != 1) continue;
            const int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0) Serve(connection);
        }
    }

    void Serve(int connection) {
        std::uint8_t message[CH9326_SIM_MAX_MESSAGE];
        pollfd fd{connection, POLLIN, 0};
        while (!m_bStop) {
            if (poll(&fd, 1, 20) != 1) continue;
            if (recv(connection, message, sizeof message, 0) <= 0) break;
            if (message[0] == CH9326_SIM_LIST) Send(connection, {CH9326_SIM_LIST_REPLY, 1});
            if (message[0] == CH9326_SIM_OPEN) Send(connection, {CH9326_SIM_OPEN_REPLY, 1, 0x86, 0x1A, 0x10, 0xE0, 0, 1});
            if (message[0] == CH9326_SIM_WRITE) {
                close(m_listener);
                m_listener = -1;
                unlink(m_path.c_str());
                m_bVanished = true;
                break;
            }
        }
        close(connection);
    }

    static void Send(int fd, const std::vector<std::uint8_t>& message) {
        send(fd, message.data(), message.size(), MSG_NOSIGNAL);
    }

    const std::string m_path;
    int m_listener;
    bool m_bListening = false;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bVanished{false};
    std::thread m_thread;
};

class SearchUsbTest : public ::testing::Test {
public: // the cases' arrangements use it

    void SetUp() override {
        platform::InitApplication();
        platform::ClockSetManual(true);
        // No bridges but our own: an empty runtime folder hides any served ones.
        ASSERT_NE(mkdtemp(runtime.data()), nullptr);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        CH9326DllInt();
        CH9326SimRemoveAll();
    }
    void TearDown() override {
        search.StopSearch();
        platform::ClockSetManual(false);
        CH9326SimRemoveAll();
        unsetenv("XDG_RUNTIME_DIR");
        rmdir(runtime.c_str());
    }

    // Lists the bridges under the transport's lock, as every caller of the library does.
    std::uint32_t CountDevices() {
        std::lock_guard lock(search.PortLock);
        std::uint32_t count = 0;
        char path[1024];
        while (CH9326GetDevicePath(count, path, sizeof path)) ++count;
        return count;
    }

    // A bridge with the given ids and a processor on its serial side.
    Responder& AddBridge(std::uint8_t id, Responder::Mode mode = Responder::Mode::Answer,
                         std::uint16_t product = SearchUsb::PRODUCT_ID, const char* name = nullptr) {
        Responder& responder = responders.emplace_back();
        responder.Processor.DeviceId = {1, 2, 3, 4, 5, id};
        responder.Processor.Name = "USB " + std::to_string(id);
        responder.Answers = mode;
        CH9326SimBridge bridge = MakeSimBridge(responder.Processor);
        bridge.ProductId = product;
        bridge.Responder = &Responder::Respond;
        bridge.Context = &responder;
        bridge.Name = name;
        CH9326SimInstall(&bridge);
        return responder;
    }

    // The device table's question: counted, answered by `online`.
    bool AnyOnline() {
        ++queries;
        return online;
    }

    // Starts the worker and waits until it has begun `steps` steps: a step asks
    // the device table once per device listed, and once more past the last.
    bool StartAndRunSteps(int steps) {
        const int target = queries + steps * static_cast<int>(CountDevices() + 1);
        return search.StartSearch() && AdvanceUntil([&] { return queries >= target; });
    }

    std::string runtime = "/tmp/vq-usb-XXXXXX";
    std::deque<Responder> responders;
    std::atomic<int> queries{0};
    std::atomic<bool> online{false};
    bool resume = false; // the handler sets SearchEnabled again
    SearchUsb search{&sink, [this] { return AnyOnline(); }};
    CResultSink sink{[this] {
        std::vector<FoundDeviceRecord> copy;
        const SearchList& list = search.GetSearchList();
        for (std::size_t i = 0; i < list.GetCount(); ++i) copy.push_back(*list.GetAt(i));
        if (resume) search.SearchEnabled = true;
        return copy;
    }};
};

void ExpectUsbRecord(const FoundDeviceRecord& record, const Responder& responder, const std::string& path) {
    EXPECT_EQ(record.Transport, TransportUsb);
    EXPECT_EQ(record.GetUsbPath(), path);
    EXPECT_EQ(record.UsbPathLength, path.size());
    EXPECT_EQ(InfoBytes(record.Info), InfoBytes(MakeInfoBlock(responder.Processor)));
}

TEST_F(SearchUsbTest, WithoutBridgesNothingIsPostedAndTheSearchRepeatsEvery500Ms) {
    ASSERT_TRUE(search.StartSearch());
    ASSERT_TRUE(AdvanceUntil([&] { return queries == 1; }));
    const std::uint64_t start = platform::ClockNow();
    ASSERT_TRUE(AdvanceUntil([&] { return queries == 3; }));
    const std::uint64_t elapsed = platform::ClockNow() - start;
    EXPECT_GE(elapsed, 1000u);
    EXPECT_LE(elapsed, 1030u);
    EXPECT_TRUE(sink.Lists.empty());
    EXPECT_TRUE(search.SearchEnabled);
    EXPECT_FALSE(search.StartSearch()) << "one worker at a time";
}

TEST_F(SearchUsbTest, OfThreeBridgesTheFailingFirstIsDroppedAndTheOthersHandedOverInOrder) {
    Responder& failing = AddBridge(1, Responder::Mode::Silent);
    Responder& second = AddBridge(2);
    Responder& third = AddBridge(3);
    ASSERT_TRUE(search.StartSearch());
    ASSERT_TRUE(AdvanceUntil([&] { return !sink.Lists.empty(); }));
    EXPECT_EQ(sink.Kinds, std::vector<WPARAM>{TransportUsb});
    ASSERT_EQ(sink.Lists[0].size(), 2u);
    ExpectUsbRecord(sink.Lists[0][0], second, "SIM:1");
    ExpectUsbRecord(sink.Lists[0][1], third, "SIM:2");
    EXPECT_EQ(failing.Probes, 1);
    EXPECT_FALSE(search.SearchEnabled);
}

// Each case: bridges that give no record, and so no hand-over, step after step.
TEST_F(SearchUsbTest, BridgesThatDoNotAnswerWholeGiveNoRecord) {
    struct Case {
        const char* Name;
        void (*Arrange)(SearchUsbTest&);
        int Probes; // that reach the serial sides per step
    };
    const Case cases[] = {
        {"another product id", [](SearchUsbTest& t) { t.AddBridge(1, Responder::Mode::Answer, 0xE011); }, 0},
        {"72 bytes", [](SearchUsbTest& t) { t.AddBridge(1, Responder::Mode::Short); }, 1},
        {"74 bytes", [](SearchUsbTest& t) { t.AddBridge(1, Responder::Mode::Long); }, 1},
        {"two silent", [](SearchUsbTest& t) {
             t.AddBridge(1, Responder::Mode::Silent);
             t.AddBridge(2, Responder::Mode::Silent);
         }, 2},
        {"path over 200 bytes", [](SearchUsbTest& t) {
             static const std::string name(201 - std::strlen("sim:0/"), 'n');
             t.AddBridge(1, Responder::Mode::Answer, SearchUsb::PRODUCT_ID, name.c_str());
         }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Arrange(*this);
        ASSERT_TRUE(StartAndRunSteps(3));
        int probes = 0;
        for (const Responder& r : responders) probes += r.Probes;
        EXPECT_GE(probes, 2 * c.Probes);
        EXPECT_LE(probes, 3 * c.Probes);
        EXPECT_TRUE(sink.Lists.empty());
        EXPECT_TRUE(search.SearchEnabled);
        search.StopSearch();
        CH9326SimRemoveAll();
        responders.clear();
    }
}

TEST_F(SearchUsbTest, BridgesThatFailToOpenTakeSettingsOrWriteGiveNoRecordAndThePathAt200BytesIsKept) {
    for (const int fault : {0, 1, 2}) {
        Responder& responder = responders.emplace_back();
        responder.Processor.DeviceId = {9, 9, 9, 9, 9, static_cast<std::uint8_t>(fault)};
        CH9326SimBridge bridge = MakeSimBridge(responder.Processor);
        bridge.Responder = &Responder::Respond;
        bridge.Context = &responder;
        (fault == 0 ? bridge.FailOpen : fault == 1 ? bridge.FailSetRate : bridge.FailWrite) = 1;
        CH9326SimInstall(&bridge);
    }
    const std::string name(200 - std::strlen("sim:3/"), 'n');
    Responder& longest = AddBridge(4, Responder::Mode::Answer, SearchUsb::PRODUCT_ID, name.c_str());
    ASSERT_TRUE(search.StartSearch());
    ASSERT_TRUE(AdvanceUntil([&] { return !sink.Lists.empty(); }));
    ASSERT_EQ(sink.Lists[0].size(), 1u);
    std::string upper = "SIM:3/" + std::string(name.size(), 'N');
    ExpectUsbRecord(sink.Lists[0][0], longest, upper);
    EXPECT_EQ(responders[0].Probes + responders[1].Probes + responders[2].Probes, 0);
}

TEST_F(SearchUsbTest, NoBridgeIsOpenedWhileAUsbDeviceIsOnline) {
    Responder& bridge = AddBridge(1);
    online = true;
    ASSERT_TRUE(search.StartSearch());
    ASSERT_TRUE(AdvanceUntil([&] { return queries == 4; }));
    EXPECT_EQ(bridge.Probes, 0);
    EXPECT_TRUE(sink.Lists.empty());
    EXPECT_TRUE(search.SearchEnabled);

    online = false;
    ASSERT_TRUE(AdvanceUntil([&] { return !sink.Lists.empty(); }));
    ASSERT_EQ(sink.Lists[0].size(), 1u);
    ExpectUsbRecord(sink.Lists[0][0], bridge, "SIM:0");
}

TEST_F(SearchUsbTest, AfterAHandOverNoStepRunsUntilTheHandlerEnablesTheSearch) {
    Responder& bridge = AddBridge(1);
    ASSERT_TRUE(search.StartSearch());
    ASSERT_TRUE(AdvanceUntil([&] { return !sink.Lists.empty(); }));
    const int asked = queries;
    ASSERT_TRUE(AdvanceSleeps(20));
    EXPECT_EQ(queries, asked);
    EXPECT_EQ(bridge.Probes, 1);
    EXPECT_EQ(sink.Lists.size(), 1u);

    resume = true;
    search.SearchEnabled = true;
    ASSERT_TRUE(AdvanceUntil([&] { return sink.Lists.size() == 3; }));
    EXPECT_EQ(bridge.Probes, 3);
    ExpectUsbRecord(sink.Lists[2][0], bridge, "SIM:0");
}

// The step that probes a bridge pulled out mid-write gives no record, and the
// worker goes on to find a bridge plugged in afterwards.
TEST_F(SearchUsbTest, ABridgeUnpluggedMidStepGivesNoRecordAndTheWorkerLivesOn) {
    char path[sizeof(sockaddr_un::sun_path)];
    ASSERT_TRUE(CH9326SimSocketPath(path, sizeof path, 0));
    CVanishingBridge vanishing(path);
    ASSERT_TRUE(vanishing.Listening());
    ASSERT_TRUE(search.StartSearch());
    ASSERT_TRUE(AdvanceUntil([&] { return vanishing.Vanished(); }));

    Responder& later = AddBridge(1);
    ASSERT_TRUE(AdvanceUntil([&] { return !sink.Lists.empty(); }));
    ASSERT_EQ(sink.Lists.size(), 1u);
    ASSERT_EQ(sink.Lists[0].size(), 1u);
    ExpectUsbRecord(sink.Lists[0][0], later, "SIM:0");
}

// A stop cuts the pause under way short: the clock need not move for it.
TEST_F(SearchUsbTest, StopSearchReturnsAtOnceMidStep) {
    SearchUsb idle(&sink, {});
    idle.StopSearch(); // before StartSearch

    Responder& first = AddBridge(1);
    Responder& second = AddBridge(2);
    ASSERT_TRUE(search.StartSearch());
    ASSERT_TRUE(AdvanceUntil([&] { return first.Probes == 1; }));
    const std::uint64_t now = platform::ClockNow();
    auto stopped = std::async(std::launch::async, [this] { search.StopSearch(); });
    ASSERT_EQ(stopped.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(platform::ClockNow(), now);
    EXPECT_EQ(second.Probes, 0) << "no bridge is probed after the stop";
    platform::ProcessPendingEvents();
    EXPECT_TRUE(sink.Lists.empty()) << "a stopped search hands nothing over";
}

}  // namespace
