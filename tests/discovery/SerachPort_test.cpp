// Serial discovery against processors on pseudo-terminals, on the manual clock.
#include "PtyProcessor.h"
#include "SerachPort.h"
#include "TerminalInUse.h"
#include "WorkerSupport.h"
#include "platform/SerialPort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>

namespace {

using Mode = CPtyProcessor::Mode;

SimProcessor Processor(std::uint8_t id, const char* name) {
    SimProcessor processor;
    processor.DeviceId = {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, id};
    processor.MachineType = 3;
    processor.Name = name;
    return processor;
}

class SerachPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::InitApplication();
        platform::ClockSetManual(true);
    }
    void TearDown() override {
        StopWorker();
        ClearPeers();
        platform::ClockSetManual(false);
    }

    // Every peer stops serving before any is destroyed: one peer's callback may
    // call into another.
    void ClearPeers() {
        for (const auto& peer : peers) peer->Stop();
        peers.clear();
        ports.clear();
    }

    // The clock moves on only once every peer has handled what reached it.
    bool AdvanceUntil(const std::function<bool()>& done) {
        return ::AdvanceUntil(done, [this] {
            return std::all_of(peers.begin(), peers.end(), [](const auto& peer) { return peer->Idle(); });
        });
    }

    // Stops the worker; false when that does not end within 10 s of real time.
    bool StopWorker() {
        auto stopped = std::async(std::launch::async, [this] { search.StopSearch(); });
        return stopped.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    }

    CPtyProcessor& AddPort(std::uint8_t id, Mode mode) {
        peers.push_back(std::make_unique<CPtyProcessor>(Processor(id, "Hall"), mode));
        std::lock_guard lock(portsLock);
        ports.push_back(peers.back()->Name());
        return *peers.back();
    }

    // The ports as the listing gives them; the worker's lister reads this.
    void List(std::vector<SerialPortInfo>& list) {
        ++listings;
        std::lock_guard lock(portsLock);
        list.clear();
        for (const std::string& name : ports) list.push_back({"/dev/" + name, "", name, false, name});
        if (failedListings > 0) {
            --failedListings;
            throw SerialPortListError("Could not get OS version. (err=1)");
        }
    }

    std::mutex portsLock;
    std::vector<std::string> ports;
    std::atomic<int> listings{0};
    int failedListings = 0; // set before the worker starts
    std::vector<std::unique_ptr<CPtyProcessor>> peers;
    SerachPort search{&sink, [this](std::vector<SerialPortInfo>& list) { List(list); }};
    CResultSink sink{[this] {
        std::vector<FoundDeviceRecord> copy;
        const SearchList list = search.TakeSearchResult();
        for (std::size_t i = 0; i < list.GetCount(); ++i) copy.push_back(*list.GetAt(i));
        return copy;
    }};
};

void ExpectSerialRecord(const FoundDeviceRecord& record, const CPtyProcessor& peer) {
    EXPECT_EQ(record.Transport, TransportSerial);
    EXPECT_EQ(record.GetSerialPort(), "/dev/" + peer.Name());
    EXPECT_EQ(InfoBytes(record.Info), InfoBytes(peer.Info()));
}

TEST_F(SerachPortTest, TwoProcessorsGiveTwoRecordsInPortOrderAndOneHandOver) {
    CPtyProcessor& first = AddPort(1, Mode::Answer);
    CPtyProcessor& second = AddPort(2, Mode::Answer);
    ASSERT_TRUE(search.StartSearch());
    ASSERT_TRUE(AdvanceUntil([&] { return !sink.Lists.empty(); }));
    EXPECT_EQ(sink.Kinds, std::vector<WPARAM>{TransportSerial});
    ASSERT_EQ(sink.Lists[0].size(), 2u);
    ExpectSerialRecord(sink.Lists[0][0], first);
    ExpectSerialRecord(sink.Lists[0][1], second);
    EXPECT_EQ(first.Probes(), 1);
    EXPECT_EQ(second.Probes(), 1);
    EXPECT_FALSE(search.StartSearch()) << "one worker at a time";
}

// Each bad port is followed by a good one: the bad one gives nothing and the
// pass still reaches the good one, which is handed over alone.
TEST_F(SerachPortTest, APortWithoutAWholeAnswerInTimeGivesNoRecordAndThePassGoesOn) {
    struct Case {
        const char* Name;
        Mode BadMode;
        bool HeldElsewhere;
        bool Climbing; // named through "..", which the device folder does not need
        int BadProbes;
    };
    const Case cases[] = {
        {"72 bytes", Mode::Short, false, false, 1},
        {"74 bytes", Mode::Long, false, false, 1},
        {"silent", Mode::Silent, false, false, 1},
        {"answer after the pause", Mode::Late, false, false, 1},
        {"held open elsewhere", Mode::Answer, true, false, 0},
        {"name leaving the device folder", Mode::Answer, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CPtyProcessor& bad = AddPort(1, c.BadMode);
        CPtyProcessor& good = AddPort(2, Mode::Answer);
        if (c.Climbing) ports[0] = "pts/../" + ports[0];
        // A late answer arrives once the worker has moved on to the next port.
        good.OnProbe([&bad] { bad.ReleaseLate(); });
        platform::SerialPort holder;
        if (c.HeldElsewhere) {
            ASSERT_TRUE(holder.Open("/dev/" + bad.Name()));
        }

        ASSERT_TRUE(search.StartSearch());
        // The hand-over ends the first pass; the next one is 200 ms away.
        ASSERT_TRUE(AdvanceUntil([&] { return !sink.Lists.empty(); }));
        ASSERT_EQ(sink.Lists[0].size(), 1u);
        ExpectSerialRecord(sink.Lists[0][0], good);
        EXPECT_EQ(bad.Probes(), c.BadProbes);

        ASSERT_TRUE(StopWorker());
        sink.Kinds.clear();
        sink.Lists.clear();
        ClearPeers();
    }
}

// A port unplugged while the worker waits for its answer (the terminal closed on
// its far side mid-probe) gives no record; the pass goes on to the next port, the
// listing keeps naming the port that is gone, and later passes still find what
// comes.
TEST_F(SerachPortTest, APortThatVanishesMidProbeGivesNoRecordAndTheWorkerLivesOn) {
    CPtyProcessor& vanishing = AddPort(1, Mode::Vanish);
    CPtyProcessor& good = AddPort(2, Mode::Answer);
    // Made now, so its terminal cannot take the vanished one's number; listed later.
    peers.push_back(std::make_unique<CPtyProcessor>(Processor(3, "Hall"), Mode::Answer));
    CPtyProcessor& later = *peers.back();
    ASSERT_TRUE(search.StartSearch());
    ASSERT_TRUE(AdvanceUntil([&] { return !sink.Lists.empty(); }));
    ASSERT_EQ(sink.Lists[0].size(), 1u);
    ExpectSerialRecord(sink.Lists[0][0], good);
    EXPECT_EQ(vanishing.Probes(), 1);

    {
        std::lock_guard lock(portsLock);
        ports.push_back(later.Name());
    }
    ASSERT_TRUE(AdvanceUntil([&] { return sink.Lists.back().size() == 2; }));
    ExpectSerialRecord(sink.Lists.back()[0], good);
    ExpectSerialRecord(sink.Lists.back()[1], later);
    EXPECT_EQ(vanishing.Probes(), 1);
    EXPECT_TRUE(StopWorker());
}

// Another program's terminal is not opened at all: its settings, the input it
// has not read and its far side stay as they were, and the pass goes on.
TEST_F(SerachPortTest, APortAnotherProcessHoldsOpenIsLeftAsItIs) {
    CTerminalInUse held; // before the peers, so the child holds none of theirs
    ASSERT_TRUE(held.Held());
    {
        std::lock_guard lock(portsLock);
        ports.push_back(held.Name());
    }
    CPtyProcessor& good = AddPort(2, Mode::Answer);
    ASSERT_TRUE(search.StartSearch());
    ASSERT_TRUE(AdvanceUntil([&] { return !sink.Lists.empty(); }));
    ASSERT_EQ(sink.Lists[0].size(), 1u);
    ExpectSerialRecord(sink.Lists[0][0], good);
    EXPECT_EQ(held.Changes(), "");
}

// The next pass starts from an empty input, so an answer that came too late
// is not taken for part of the next one.
TEST_F(SerachPortTest, ALateAnswerDoesNotSpoilTheNextCycle) {
    CPtyProcessor& late = AddPort(1, Mode::Late);
    CPtyProcessor& good = AddPort(2, Mode::Answer);
    good.OnProbe([&late] {
        late.ReleaseLate();
        late.SetMode(Mode::Answer);
    });
    ASSERT_TRUE(search.StartSearch());
    ASSERT_TRUE(AdvanceUntil([&] { return sink.Lists.size() >= 2; }));
    ASSERT_EQ(sink.Lists[0].size(), 1u);
    ExpectSerialRecord(sink.Lists[0][0], good);
    ASSERT_EQ(sink.Lists[1].size(), 2u);
    ExpectSerialRecord(sink.Lists[1][0], late);
    ExpectSerialRecord(sink.Lists[1][1], good);
}

TEST_F(SerachPortTest, WithoutPortsNothingIsPostedAndTheListingRepeatsEvery200Ms) {
    ASSERT_TRUE(search.StartSearch());
    ASSERT_TRUE(AdvanceUntil([&] { return listings == 1; }));
    const std::uint64_t start = platform::ClockNow();
    ASSERT_TRUE(AdvanceUntil([&] { return listings == 4; }));
    const std::uint64_t elapsed = platform::ClockNow() - start;
    EXPECT_GE(elapsed, 600u);
    EXPECT_LE(elapsed, 630u);
    EXPECT_TRUE(sink.Lists.empty());
}

TEST_F(SerachPortTest, AListingThatFailsCountsAsNoPortsAndTheWorkerLivesOn) {
    CPtyProcessor& peer = AddPort(1, Mode::Answer);
    failedListings = 2;
    ASSERT_TRUE(search.StartSearch());
    ASSERT_TRUE(AdvanceUntil([&] { return !sink.Lists.empty(); }));
    EXPECT_EQ(listings, 3);
    EXPECT_EQ(peer.Probes(), 1) << "the ports of a failed listing are not probed";
}

// A stop cuts the pause under way short: the clock need not move for it.
TEST_F(SerachPortTest, StopSearchReturnsAtOnceMidPass) {
    SerachPort idle(&sink);
    idle.StopSearch(); // before StartSearch

    CPtyProcessor& first = AddPort(1, Mode::Silent);
    CPtyProcessor& second = AddPort(2, Mode::Answer);
    ASSERT_TRUE(search.StartSearch());
    ASSERT_TRUE(AdvanceUntil([&] { return first.Probes() == 1; }));
    const std::uint64_t now = platform::ClockNow();
    ASSERT_TRUE(StopWorker());
    EXPECT_EQ(platform::ClockNow(), now);
    EXPECT_EQ(second.Probes(), 0) << "no port is probed after the stop";
}

}  // namespace
