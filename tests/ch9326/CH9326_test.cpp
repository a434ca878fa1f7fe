#include "CH9326.h"
#include "CH9326Sim.h"
#include "Sim_Processor.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Answers every burst with the bytes it received, `repeat` times over.
std::size_t Echo(void* context, const std::uint8_t* received, std::size_t length, std::uint8_t* reply,
                 std::size_t capacity) {
    const int repeat = *static_cast<const int*>(context);
    std::size_t n = 0;
    for (int r = 0; r < repeat && n + length <= capacity; ++r, n += length) {
        std::memcpy(reply + n, received, length);
    }
    return n;
}

SimProcessor Hall() {
    std::string error;
    return *ParseSimProcessor("id=0A0B0C0D0E0F,model=3,ip=10.0.0.5,name=Hall,location=舞台,group=2", error);
}

// Every test starts without simulated bridges; real HID devices, if the machine
// has any, come first in the list and are skipped by counting them.
class CH9326Test : public testing::Test {
protected:
    void SetUp() override {
        CH9326DllInt();
        CH9326SimRemoveAll();
        m_realDevices = CountDevices();
    }
    void TearDown() override { CH9326SimRemoveAll(); }

    static std::vector<std::string> ListPaths() {
        std::vector<std::string> paths;
        CH9326SetLastError(0);
        for (uint32_t i = 0; CH9326GetLastError() != CH9326_ERROR_NO_MORE_ITEMS; ++i) {
            char path[1024] = {};
            if (CH9326GetDevicePath(i, path, sizeof path)) {
                paths.emplace_back(path);
            }
        }
        return paths;
    }
    static uint32_t CountDevices() { return static_cast<uint32_t>(ListPaths().size()); }

    // Opens the simulated bridge by its listed path, upper-cased as the manager keeps it.
    CH9326_HANDLE OpenSim(uint32_t index) {
        char path[1024] = {};
        if (!CH9326GetDevicePath(m_realDevices + index, path, sizeof path)) {
            return CH9326_INVALID_HANDLE;
        }
        for (char* c = path; *c; ++c) {
            *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
        }
        return CH9326OpenDevicePath(path, CH9326_OPEN_READ_WRITE);
    }

    // Writes, starts reception, reads once offering `capacity` bytes. A simulated
    // bridge's answer is whole when the write returns, so the read has it all
    // without waiting.
    static Bytes Exchange(CH9326_HANDLE handle, const Bytes& data, uint32_t capacity) {
        CH9326_EVENT event = CH9326CreateEvent(1);
        EXPECT_TRUE(CH9326WriteData(handle, data.data(), static_cast<uint32_t>(data.size()), event));
        EXPECT_TRUE(CH9326WaitEvent(event, 0));
        CH9326CloseEvent(event);
        EXPECT_TRUE(CH9326InitThreadData(handle));
        Bytes received(capacity);
        uint32_t length = capacity;
        EXPECT_TRUE(CH9326ReadThreadData(handle, received.data(), &length));
        received.resize(length);
        return received;
    }

    const SimProcessor m_hall = Hall();
    uint32_t m_realDevices = 0;
};

TEST_F(CH9326Test, PathsEndWithNoMoreItemsAfterTheSimulatedBridges) {
    const CH9326SimBridge bridge = MakeSimBridge(m_hall);
    EXPECT_EQ(CH9326SimInstall(&bridge), 0u);
    EXPECT_EQ(CH9326SimInstall(&bridge), 1u);
    const std::vector<std::string> paths = ListPaths();
    ASSERT_EQ(paths.size(), m_realDevices + 2);
    EXPECT_EQ(paths[m_realDevices], "sim:0");
    EXPECT_EQ(paths[m_realDevices + 1], "sim:1");
    EXPECT_EQ(CH9326GetLastError(), CH9326_ERROR_NO_MORE_ITEMS);
}

TEST_F(CH9326Test, PathBufferTooSmallFailsWithoutEndingTheList) {
    const CH9326SimBridge bridge = MakeSimBridge(m_hall);
    CH9326SimInstall(&bridge);
    char path[5];
    CH9326SetLastError(0);
    EXPECT_FALSE(CH9326GetDevicePath(m_realDevices, path, sizeof path));
    EXPECT_EQ(CH9326GetLastError(), CH9326_ERROR_INSUFFICIENT_BUFFER);
    char room[6];
    EXPECT_TRUE(CH9326GetDevicePath(m_realDevices, room, sizeof room));
    EXPECT_STREQ(room, "sim:0");
}

TEST_F(CH9326Test, SimulatedBridgeShowsItsAttributesAndReportSizes) {
    CH9326SimBridge bridge = MakeSimBridge(m_hall);
    bridge.Version = 0x0100;
    CH9326SimInstall(&bridge);
    CH9326_HANDLE handle = OpenSim(0);
    ASSERT_NE(handle, CH9326_INVALID_HANDLE);
    uint16_t vendor = 0, product = 0, version = 0;
    ASSERT_TRUE(CH9326GetAttributes(handle, &vendor, &product, &version));
    EXPECT_EQ(vendor, 0x1A86);
    EXPECT_EQ(product, 0xE010);
    EXPECT_EQ(version, 0x0100);
    uint16_t readLength = 0, writeLength = 0;
    EXPECT_TRUE(CH9326GetBufferLen(handle, &readLength, &writeLength));
    EXPECT_EQ(readLength, 32);
    EXPECT_EQ(writeLength, 32);
    EXPECT_TRUE(CH9326SetRate(handle, 13, 4, 1, 4, 48));
    EXPECT_TRUE(CH9326SetTimeOut(handle, 1000, 1000));
    EXPECT_TRUE(CH9326CloseDevice(handle));
}

TEST_F(CH9326Test, SerialCodesOutOfRangeAreRefused) {
    const CH9326SimBridge bridge = MakeSimBridge(m_hall);
    CH9326SimInstall(&bridge);
    CH9326_HANDLE handle = OpenSim(0);
    for (const auto& codes : {std::vector<uint8_t>{0, 4, 1, 4},
                              {14, 4, 1, 4},
                              {13, 5, 1, 4},
                              {13, 4, 3, 4},
                              {13, 4, 1, 0},
                              {13, 4, 1, 5}}) {
        CH9326SetLastError(0);
        EXPECT_FALSE(CH9326SetRate(handle, codes[0], codes[1], codes[2], codes[3], 48));
        EXPECT_EQ(CH9326GetLastError(), CH9326_ERROR_INVALID_PARAMETER);
    }
    CH9326CloseDevice(handle);
}

TEST_F(CH9326Test, ProbeIsAnsweredThroughWriteAndBackgroundReception) {
    const CH9326SimBridge bridge = MakeSimBridge(m_hall);
    CH9326SimInstall(&bridge);
    CH9326_HANDLE handle = OpenSim(0);
    ASSERT_NE(handle, CH9326_INVALID_HANDLE);
    const Bytes probe(DISCOVERY_PROBE.Bytes, DISCOVERY_PROBE.Bytes + 14);

    const Bytes received = Exchange(handle, probe, 73);

    const DiscoveryAnswer expected = MakeDiscoveryAnswer(MakeInfoBlock(m_hall));
    ASSERT_EQ(received.size(), sizeof expected);
    EXPECT_EQ(std::memcmp(received.data(), &expected, sizeof expected), 0);
    uint32_t length = 73;
    Bytes more(length);
    EXPECT_TRUE(CH9326ReadThreadData(handle, more.data(), &length));
    EXPECT_EQ(length, 0u) << "what was read is gone";
    EXPECT_TRUE(CH9326StopThread(handle));
    EXPECT_TRUE(CH9326CloseDevice(handle));
}

TEST_F(CH9326Test, LongWritesAndAnswersCrossReportsIntact) {
    int repeat = 3;
    CH9326SimBridge bridge{};
    bridge.Responder = Echo;
    bridge.Context = &repeat;
    CH9326SimInstall(&bridge);
    CH9326_HANDLE handle = OpenSim(0);
    Bytes data(100);
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<std::uint8_t>(i * 7);
    }
    Bytes expected;
    for (int r = 0; r < repeat; ++r) {
        expected.insert(expected.end(), data.begin(), data.end());
    }
    EXPECT_EQ(Exchange(handle, data, 1000), expected);
    CH9326CloseDevice(handle);
}

TEST_F(CH9326Test, ReceptionKeepsAtMost4096Bytes) {
    int repeat = 10;
    CH9326SimBridge bridge{};
    bridge.Responder = Echo;
    bridge.Context = &repeat;
    CH9326SimInstall(&bridge);
    CH9326_HANDLE handle = OpenSim(0);
    const Bytes data(100, 0x11);
    ASSERT_TRUE(CH9326InitThreadData(handle));
    for (int i = 0; i < 5; ++i) { // 5000 bytes come back
        ASSERT_TRUE(CH9326WriteData(handle, data.data(), static_cast<uint32_t>(data.size()), nullptr));
    }
    Bytes received(8192);
    uint32_t length = static_cast<uint32_t>(received.size());
    EXPECT_TRUE(CH9326ReadThreadData(handle, received.data(), &length));
    EXPECT_EQ(length, 4096u);
    CH9326CloseDevice(handle);
}

TEST_F(CH9326Test, BridgeWithoutAnswerDeliversNothing) {
    CH9326SimBridge bridge = MakeSimBridge(m_hall);
    bridge.Responder = nullptr;
    CH9326SimInstall(&bridge);
    CH9326_HANDLE handle = OpenSim(0);
    EXPECT_TRUE(Exchange(handle, Bytes(DISCOVERY_PROBE.Bytes, DISCOVERY_PROBE.Bytes + 14), 73).empty());
    CH9326CloseDevice(handle);
}

TEST_F(CH9326Test, FailureOptions) {
    CH9326SimBridge failOpen = MakeSimBridge(m_hall);
    failOpen.FailOpen = 1;
    CH9326SimBridge failRate = MakeSimBridge(m_hall);
    failRate.FailSetRate = 1;
    CH9326SimBridge failWrite = MakeSimBridge(m_hall);
    failWrite.FailWrite = 1;
    CH9326SimBridge otherProduct = MakeSimBridge(m_hall);
    otherProduct.ProductId = 0xE011;
    for (const CH9326SimBridge* bridge : {&failOpen, &failRate, &failWrite, &otherProduct}) {
        CH9326SimInstall(bridge);
    }

    CH9326SetLastError(0);
    EXPECT_EQ(OpenSim(0), CH9326_INVALID_HANDLE);
    EXPECT_EQ(CH9326GetLastError(), CH9326_ERROR_FILE_NOT_FOUND);

    CH9326_HANDLE rate = OpenSim(1);
    EXPECT_FALSE(CH9326SetRate(rate, 13, 4, 1, 4, 48));
    EXPECT_EQ(CH9326GetLastError(), CH9326_ERROR_GEN_FAILURE);
    CH9326CloseDevice(rate);

    CH9326_HANDLE write = OpenSim(2);
    CH9326_EVENT event = CH9326CreateEvent(1);
    EXPECT_FALSE(CH9326WriteData(write, DISCOVERY_PROBE.Bytes, 14, event));
    EXPECT_TRUE(CH9326WaitEvent(event, 0)) << "the event tells the write has ended, failed or not";
    CH9326CloseEvent(event);
    CH9326CloseDevice(write);

    CH9326_HANDLE other = OpenSim(3);
    uint16_t vendor = 0, product = 0, version = 0;
    ASSERT_TRUE(CH9326GetAttributes(other, &vendor, &product, &version));
    EXPECT_EQ(vendor, 0x1A86);
    EXPECT_EQ(product, 0xE011);
    CH9326CloseDevice(other);
}

// hidapi's own state does not survive two threads listing devices at once; the
// library lets one call in at a time, whoever calls.
TEST_F(CH9326Test, ThreadsListingAndOpeningAtOnceAreSafe) {
    const CH9326SimBridge bridge = MakeSimBridge(m_hall);
    CH9326SimInstall(&bridge);
    constexpr int kThreads = 4;
    std::latch start(kThreads);
    const auto listAndOpen = [&] {
        start.arrive_and_wait();
        for (int i = 0; i < 300; ++i) {
            char path[1024];
            EXPECT_TRUE(CH9326GetDevicePath(m_realDevices, path, sizeof path));
            const CH9326_HANDLE handle = CH9326OpenDevicePath("SIM:0", CH9326_OPEN_READ_WRITE);
            EXPECT_NE(handle, CH9326_INVALID_HANDLE);
            CH9326CloseDevice(handle);
        }
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < kThreads; ++t) threads.emplace_back(listAndOpen);
    listAndOpen();
    for (std::thread& thread : threads) thread.join();
}

TEST_F(CH9326Test, OpenRefusesUnknownPathsAndModes) {
    const CH9326SimBridge bridge = MakeSimBridge(m_hall);
    CH9326SimInstall(&bridge);
    CH9326SetLastError(0);
    EXPECT_EQ(CH9326OpenDevicePath("sim:1", CH9326_OPEN_READ_WRITE), CH9326_INVALID_HANDLE);
    EXPECT_EQ(CH9326GetLastError(), CH9326_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(CH9326OpenDevicePath("/dev/null", CH9326_OPEN_READ_WRITE), CH9326_INVALID_HANDLE);
    EXPECT_EQ(CH9326OpenDevicePath("sim:0", 2), CH9326_INVALID_HANDLE);
    EXPECT_EQ(CH9326GetLastError(), CH9326_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(CH9326OpenDevicePath(nullptr, CH9326_OPEN_READ_WRITE), CH9326_INVALID_HANDLE);
}

TEST_F(CH9326Test, CallsOnHandlesThatAreNotOpenFailHarmlessly) {
    const CH9326SimBridge bridge = MakeSimBridge(m_hall);
    CH9326SimInstall(&bridge);
    CH9326_HANDLE closed = OpenSim(0);
    ASSERT_TRUE(CH9326CloseDevice(closed));
    uint16_t a = 0, b = 0, c = 0;
    uint8_t buffer[73];
    uint32_t length = sizeof buffer;
    for (CH9326_HANDLE handle : {CH9326_INVALID_HANDLE, closed, static_cast<CH9326_HANDLE>(nullptr)}) {
        CH9326SetLastError(0);
        EXPECT_FALSE(CH9326CloseDevice(handle));
        EXPECT_EQ(CH9326GetLastError(), CH9326_ERROR_INVALID_HANDLE);
        EXPECT_FALSE(CH9326GetAttributes(handle, &a, &b, &c));
        EXPECT_FALSE(CH9326SetRate(handle, 13, 4, 1, 4, 48));
        EXPECT_FALSE(CH9326GetBufferLen(handle, &a, &b));
        EXPECT_FALSE(CH9326SetTimeOut(handle, 1000, 1000));
        EXPECT_FALSE(CH9326WriteData(handle, buffer, 14, nullptr));
        EXPECT_FALSE(CH9326InitThreadData(handle));
        EXPECT_FALSE(CH9326ReadThreadData(handle, buffer, &length));
        EXPECT_FALSE(CH9326StopThread(handle));
        EXPECT_EQ(CH9326GetLastError(), CH9326_ERROR_INVALID_HANDLE);
    }
}

TEST_F(CH9326Test, ReadNeedsRunningReception) {
    const CH9326SimBridge bridge = MakeSimBridge(m_hall);
    CH9326SimInstall(&bridge);
    CH9326_HANDLE handle = OpenSim(0);
    uint8_t buffer[73];
    uint32_t length = sizeof buffer;
    CH9326SetLastError(0);
    EXPECT_FALSE(CH9326ReadThreadData(handle, buffer, &length));
    EXPECT_EQ(CH9326GetLastError(), CH9326_ERROR_NOT_READY);
    ASSERT_TRUE(CH9326InitThreadData(handle));
    ASSERT_TRUE(CH9326WriteData(handle, DISCOVERY_PROBE.Bytes, 14, nullptr));
    EXPECT_TRUE(CH9326StopThread(handle));
    EXPECT_FALSE(CH9326ReadThreadData(handle, buffer, &length));
    EXPECT_EQ(CH9326GetLastError(), CH9326_ERROR_NOT_READY);
    CH9326CloseDevice(handle);
}

TEST(CH9326LastError, IsPerThread) {
    CH9326SetLastError(CH9326_ERROR_NO_MORE_ITEMS);
    uint32_t seen = 1;
    std::thread([&seen] { seen = CH9326GetLastError(); }).join();
    EXPECT_EQ(seen, CH9326_ERROR_SUCCESS);
    EXPECT_EQ(CH9326GetLastError(), CH9326_ERROR_NO_MORE_ITEMS);
}

} // namespace
