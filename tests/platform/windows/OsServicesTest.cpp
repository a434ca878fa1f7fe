// The process list and the datagram sockets of the layer.
#include "LoopbackPeer.h"
#include "platform/Processes.h"
#include "platform/Udp.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <vector>

extern char** environ;

namespace {

using platform::ProcessEntry;

std::vector<ProcessEntry> Snapshot() {
    std::vector<ProcessEntry> list;
    EXPECT_TRUE(platform::SnapshotProcesses(list));
    return list;
}

bool Listed(const std::vector<ProcessEntry>& list, DWORD id, const std::string& name) {
    return std::any_of(list.begin(), list.end(),
                       [&](const ProcessEntry& p) { return p.processId == id && p.exeFile == name; });
}

// A copy of sleep under another file name, running until killed.
class RenamedSleeper {
public:
    explicit RenamedSleeper(const std::filesystem::path& copy) : m_copy(copy) {
        std::filesystem::copy_file("/bin/sleep", copy, std::filesystem::copy_options::overwrite_existing);
        char* argv[] = {const_cast<char*>("sleeper"), const_cast<char*>("30"), nullptr};
        if (posix_spawn(&m_pid, copy.c_str(), nullptr, nullptr, argv, environ) != 0) m_pid = -1;
    }
    ~RenamedSleeper() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        std::filesystem::remove(m_copy);
    }
    pid_t Pid() const { return m_pid; }

private:
    std::filesystem::path m_copy;
    pid_t m_pid = -1;
};

TEST(Processes, ListShowsExecutableFileNamesWithTheirIds) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").filename();
    const auto dir = std::filesystem::temp_directory_path() / ("procs-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        // A long name the kernel's short name would cut: the list keeps it whole.
        RenamedSleeper sleeper(dir / "Renamed-Sleeper-Copy");
        ASSERT_GT(sleeper.Pid(), 0);
        const auto list = Snapshot();
        EXPECT_TRUE(Listed(list, platform::CurrentProcessId(), self));
        EXPECT_TRUE(Listed(list, static_cast<DWORD>(sleeper.Pid()), "Renamed-Sleeper-Copy"));
        EXPECT_FALSE(Listed(list, static_cast<DWORD>(sleeper.Pid()), "sleep"));
    }
    std::filesystem::remove_all(dir);
}

TEST(Processes, ProgramWhoseFileWasReplacedKeepsItsName) {
    const auto dir = std::filesystem::temp_directory_path() / ("procs-del-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        RenamedSleeper sleeper(dir / "Replaced");
        ASSERT_GT(sleeper.Pid(), 0);
        // The spawn returns once the child runs the copy; take the file away under it.
        std::filesystem::remove(dir / "Replaced");
        EXPECT_TRUE(Listed(Snapshot(), static_cast<DWORD>(sleeper.Pid()), "Replaced"));
    }
    std::filesystem::remove_all(dir);
}

TEST(Sockets, StartupGrantsOneOneUntilTestsSayOtherwise) {
    platform::SocketsInfo info;
    ASSERT_EQ(platform::SocketsStartup(MAKEWORD(1, 1), &info), 0);
    EXPECT_EQ(info.wVersion, MAKEWORD(1, 1));
    EXPECT_EQ(platform::SocketsStartupCount(), 1);
    EXPECT_EQ(platform::SocketsCleanup(), 0);
    EXPECT_NE(platform::SocketsCleanup(), 0);
    EXPECT_EQ(platform::SocketsStartupCount(), 0);

    platform::SetSocketsStartupRefused(true);
    EXPECT_NE(platform::SocketsStartup(MAKEWORD(1, 1), &info), 0);
    EXPECT_EQ(platform::SocketsStartupCount(), 0);
    platform::SetSocketsStartupRefused(false);
}

TEST(Sockets, DatagramsArriveWholeWithTheirSenderAndOversizeIsReported) {
    LoopbackPeer peer;
    platform::UdpSocket s;
    ASSERT_TRUE(s.Open());
    EXPECT_TRUE(s.SetBroadcast(true));
    EXPECT_EQ(s.WaitReadable(20), 0);
    // The first send binds the socket to a port the system chooses.
    const std::uint8_t hello[] = {7, 8, 9};
    ASSERT_EQ(s.SendTo(hello, sizeof hello, peer.Endpoint()), 3);
    const auto got = peer.Receive();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->bytes, std::vector<std::uint8_t>({7, 8, 9}));

    std::vector<std::uint8_t> counting(20);
    std::iota(counting.begin(), counting.end(), 1);
    peer.SendTo(got->sender, counting.data(), 5);
    peer.SendTo(got->sender, counting.data(), 20);
    ASSERT_EQ(s.WaitReadable(1000000), 1);
    std::uint8_t buffer[8] = {};
    platform::Ipv4Endpoint sender;
    ASSERT_EQ(s.ReceiveFrom(buffer, sizeof buffer, &sender), 5);
    EXPECT_EQ(sender, peer.Endpoint());
    EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + 5), std::vector<std::uint8_t>({1, 2, 3, 4, 5}));
    EXPECT_EQ(s.ReceiveFrom(buffer, sizeof buffer, &sender), 20);
    EXPECT_EQ(buffer[7], 8);
    // Nothing left: the receive answers at once instead of waiting.
    EXPECT_EQ(s.ReceiveFrom(buffer, sizeof buffer, &sender), -1);

    s.Close();
    EXPECT_EQ(s.WaitReadable(20), -1);
    EXPECT_EQ(s.SendTo(hello, sizeof hello, peer.Endpoint()), -1);
    EXPECT_FALSE(s.SetBroadcast(true));
}

}  // namespace
