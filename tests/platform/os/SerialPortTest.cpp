// Serial ports, played by pseudo-terminal pairs.
#include "platform/SerialPort.h"
#include "TerminalInUse.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// A pseudo-terminal pair: the test holds the master, the port opens the slave.
class PtyPair {
public:
    PtyPair() {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0) m_slave = ptsname(m_master);
    }
    ~PtyPair() {
        if (m_master >= 0) close(m_master);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& SlavePath() const { return m_slave; }
    int Master() const { return m_master; }

    std::string ReadMaster(std::size_t count) const {
        std::string bytes;
        pollfd fd{m_master, POLLIN, 0};
        char buffer[256];
        while (bytes.size() < count && poll(&fd, 1, 1000) == 1) {
            const ssize_t n = read(m_master, buffer, sizeof buffer);
            if (n <= 0) break;
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        return bytes;
    }

private:
    int m_master = -1;
    std::string m_slave;
};

TEST(SerialPortTest, OpensRawAt115200EightNoneOne) {
    PtyPair pty;
    ASSERT_FALSE(pty.SlavePath().empty());
    platform::SerialPort port;
    ASSERT_TRUE(port.Open(pty.SlavePath()));
    EXPECT_TRUE(port.IsOpen());

    const int fd = open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios tio{};
    ASSERT_EQ(tcgetattr(fd, &tio), 0);
    close(fd);
    EXPECT_EQ(cfgetospeed(&tio), B115200);
    EXPECT_EQ(cfgetispeed(&tio), B115200);
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
}

TEST(SerialPortTest, MovesBytesBothWaysUnchanged) {
    PtyPair pty;
    platform::SerialPort port;
    ASSERT_TRUE(port.Open(pty.SlavePath()));

    const std::string sent("\xFF\x55\n\r\x00\x7F", 6);
    ASSERT_TRUE(port.Write(sent.data(), sent.size()));
    EXPECT_EQ(pty.ReadMaster(sent.size()), sent);

    ASSERT_EQ(write(pty.Master(), sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
    char buffer[16] = {};
    EXPECT_EQ(port.Read(buffer, sizeof buffer, 1000), 6);
    EXPECT_EQ(std::string(buffer, 6), sent);
}

TEST(SerialPortTest, ReadWaitsOnlyForItsTimeOutAndPurgeDropsInput) {
    PtyPair pty;
    platform::SerialPort port;
    ASSERT_TRUE(port.Open(pty.SlavePath()));
    char buffer[8];
    EXPECT_EQ(port.Read(buffer, sizeof buffer, 20), 0);

    ASSERT_EQ(write(pty.Master(), "stale", 5), 5);
    usleep(20000);
    port.Purge();
    EXPECT_EQ(port.Read(buffer, sizeof buffer, 20), 0);
}

// Root passes TIOCEXCL, so the lock is what keeps a second user out here.
TEST(SerialPortTest, SecondOpenIsRefusedUntilTheFirstCloses) {
    PtyPair pty;
    platform::SerialPort first;
    platform::SerialPort second;
    ASSERT_TRUE(first.Open(pty.SlavePath()));
    EXPECT_FALSE(second.Open(pty.SlavePath()));
    first.Close();
    EXPECT_TRUE(second.Open(pty.SlavePath()));
}

// A terminal that stays open elsewhere keeps its exclusive mode after our close
// unless the close ends it; it would then lock out every later (unprivileged) open.
TEST(SerialPortTest, CloseEndsTheExclusiveModeOfATerminalThatStaysOpen) {
    PtyPair pty;
    const int other = open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(other, 0);
    int exclusive = -1;
    platform::SerialPort port;
    ASSERT_TRUE(port.Open(pty.SlavePath()));
    ASSERT_EQ(ioctl(other, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);
    port.Close();
    ASSERT_EQ(ioctl(other, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0);
    close(other);
}

TEST(SerialPortTest, CloseGivesThePortItsOwnSettingsBack) {
    PtyPair pty;
    const int own = open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(own, 0);
    termios before{};
    ASSERT_EQ(tcgetattr(own, &before), 0);
    before.c_lflag |= ICANON | ECHO;
    cfsetospeed(&before, B9600);
    cfsetispeed(&before, B9600);
    ASSERT_EQ(tcsetattr(own, TCSANOW, &before), 0);
    ASSERT_EQ(tcgetattr(own, &before), 0);

    platform::SerialPort port;
    ASSERT_TRUE(port.Open(pty.SlavePath()));
    termios now{};
    ASSERT_EQ(tcgetattr(own, &now), 0);
    EXPECT_EQ(cfgetospeed(&now), B115200);
    port.Close();
    ASSERT_EQ(tcgetattr(own, &now), 0);
    EXPECT_EQ(cfgetospeed(&now), B9600);
    EXPECT_EQ(now.c_lflag, before.c_lflag);
    EXPECT_EQ(now.c_iflag, before.c_iflag);
    EXPECT_EQ(now.c_oflag, before.c_oflag);
    EXPECT_EQ(now.c_cflag, before.c_cflag);
    close(own);
}

// Opening is not exclusive on Linux: a port another process has open is not
// opened at all, so its settings, its unread input and its far side stay as they
// were. Once that process lets go, the port opens.
TEST(SerialPortTest, APortAnotherProcessHoldsOpenIsLeftAlone) {
    CTerminalInUse held;
    ASSERT_TRUE(held.Held());
    platform::SerialPort port;
    EXPECT_FALSE(port.Open(held.Path()));
    EXPECT_EQ(held.Changes(), "");
    held.Release();
    EXPECT_TRUE(port.Open(held.Path()));
}

// A child process that opens the terminal by its path (not inherited: the port
// was free when last checked) and keeps it until killed.
pid_t HoldInChild(const std::string& path) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        const int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
        const char opened = fd >= 0 ? 1 : 0;
        (void)!write(ready[1], &opened, 1);
        for (;;) pause();
    }
    close(ready[1]);
    char opened = 0;
    if (read(ready[0], &opened, 1) != 1 || !opened) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(ready[0]);
        return -1;
    }
    close(ready[0]);
    return child;
}

// A port checked again and again, as discovery does every pass: another process
// opening it after our last use, directly or through a link to its node, keeps
// it closed to us; once that process ends, the port opens again.
TEST(SerialPortTest, APortAnotherProcessOpensBetweenOurUsesIsLeftAloneUntilItLetsGo) {
    PtyPair pty;
    ASSERT_FALSE(pty.SlavePath().empty());
    char folder[] = "/tmp/vq-link-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string link = std::string(folder) + "/port";
    ASSERT_EQ(symlink(pty.SlavePath().c_str(), link.c_str()), 0);
    platform::SerialPort port;
    for (const std::string& opener : {pty.SlavePath(), link}) {
        SCOPED_TRACE(opener);
        for (int use = 0; use < 3; ++use) {
            ASSERT_TRUE(port.Open(pty.SlavePath()));
            port.Close();
        }
        const pid_t child = HoldInChild(opener);
        ASSERT_GT(child, 0);
        EXPECT_FALSE(port.Open(pty.SlavePath()));
        EXPECT_FALSE(port.Open(pty.SlavePath())) << "asked again";
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        EXPECT_TRUE(port.Open(pty.SlavePath()));
        port.Close();
    }
    std::filesystem::remove_all(folder);
}

// Lock files in a folder of the test's own, named as the usual serial programs name them.
class SerialPortLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        ASSERT_FALSE(pty.SlavePath().empty());
        lockFile = folder + "/LCK.." + pty.SlavePath().substr(std::strlen("/dev/"));
        std::replace(lockFile.begin() + static_cast<std::ptrdiff_t>(folder.size()) + 1, lockFile.end(), '/', '_');
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    static std::string PidText(pid_t pid) {
        char text[16];
        std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(pid));
        return text;
    }
    static std::string Read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // A process id that no process has any more.
    static pid_t EndedPid() {
        const pid_t child = fork();
        if (child == 0) _exit(0);
        waitpid(child, nullptr, 0);
        return child;
    }

    std::string folder = "/tmp/vq-lock-XXXXXX";
    PtyPair pty;
    std::string lockFile;
};

TEST_F(SerialPortLockTest, AnOpenPortCarriesOurLockFileUntilItCloses) {
    platform::SerialPort port({"/no/such/folder", folder});
    ASSERT_TRUE(port.Open(pty.SlavePath()));
    EXPECT_EQ(Read(lockFile), PidText(getpid()));
    platform::SerialPort second({folder});
    EXPECT_FALSE(second.Open(pty.SlavePath())) << "the lock is held by a living process: this one";
    port.Close();
    EXPECT_FALSE(std::filesystem::exists(lockFile));
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "no temporary file is left behind";
}

TEST_F(SerialPortLockTest, ALivingOwnersLockKeepsThePortClosedAndAStaleOneCountsAsNone) {
    const pid_t ended = EndedPid();
    const auto binary = [](std::int32_t pid) { return std::string(reinterpret_cast<const char*>(&pid), sizeof pid); };
    struct Case {
        const char* Name;
        std::string Text;
        bool Opens;
    };
    const Case cases[] = {
        {"living owner", PidText(1), false},
        {"living owner, binary", binary(1), false},
        {"content not understood", "busy", false},
        {"empty, being written", "", false},
        {"ended owner", PidText(ended), true},
        {"ended owner, binary", binary(ended), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Write(lockFile, c.Text);
        platform::SerialPort port({folder});
        EXPECT_EQ(port.Open(pty.SlavePath()), c.Opens);
        EXPECT_EQ(Read(lockFile), c.Opens ? PidText(getpid()) : c.Text);
        port.Close();
        EXPECT_EQ(std::filesystem::exists(lockFile), !c.Opens);
        std::filesystem::remove(lockFile);
    }
}

// Where no lock folder takes a file, the exclusive open alone guards the port.
TEST_F(SerialPortLockTest, WithoutAWritableLockFolderThePortStillOpens) {
    platform::SerialPort port({"/no/such/folder"});
    EXPECT_TRUE(port.Open(pty.SlavePath()));
}

TEST(SerialPortTest, RefusesWhatIsNoTerminalAndFailsWhenClosed) {
    platform::SerialPort port;
    EXPECT_FALSE(port.Open("/dev/null"));
    EXPECT_FALSE(port.Open("/dev/no-such-port"));
    EXPECT_FALSE(port.IsOpen());
    char byte = 0;
    EXPECT_EQ(port.Read(&byte, 1, 0), -1);
    EXPECT_FALSE(port.Write(&byte, 1));
}

TEST(SerialPortTest, ReadReportsAHangUp) {
    auto pty = std::make_unique<PtyPair>();
    platform::SerialPort port;
    ASSERT_TRUE(port.Open(pty->SlavePath()));
    pty.reset();
    char byte = 0;
    EXPECT_EQ(port.Read(&byte, 1, 100), -1);
}

}  // namespace
