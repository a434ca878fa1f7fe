// Serial ports, played by pseudo-terminal pairs.
#include "platform/SerialPort.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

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
