// Serial ports over POSIX termios.
#include "platform/SerialPort.h"

#include "SerialPortLock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

bool SetRawMode(int fd) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) return false;
    cfmakeraw(&tio);
    tio.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, B115200);
    cfsetospeed(&tio, B115200);
    return tcsetattr(fd, TCSANOW, &tio) == 0;
}

}  // namespace

std::vector<std::string> SerialLockFolders() { return {"/run/lock", "/var/lock"}; }

SerialPort::SerialPort() : SerialPort(SerialLockFolders()) {}

SerialPort::SerialPort(std::vector<std::string> lockFolders)
    : m_pLock(std::make_unique<detail::SerialPortLock>(std::move(lockFolders))),
      m_pUse(std::make_unique<detail::PortUseWatch>()) {}

SerialPort::~SerialPort() { Close(); }

// Whether the port is in use is settled before it is opened: opening a port
// can already move its modem lines, and another program's settings and unread
// input must stay as they are.
bool SerialPort::Open(const std::string& path) {
    Close();
    struct stat port{};
    if (stat(path.c_str(), &port) != 0 || !S_ISCHR(port.st_mode) || m_pUse->IsOpenElsewhere(path, port.st_rdev) ||
        !m_pLock->Take(detail::LockFileName(path))) {
        return false;
    }
    m_strPath = path;
    m_fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0 || !TakeTerminal(port.st_rdev) || !SetRawMode(m_fd)) {
        Close();
        return false;
    }
    // Request-to-send on; a pseudo-terminal has no modem lines and refuses, which is harmless.
    const int rts = TIOCM_RTS;
    ioctl(m_fd, TIOCMBIS, &rts);
    return true;
}

// The opened file must still be the device that was checked. The lock keeps
// out every other user of the port, privileged ones included, which the
// terminal's exclusive mode lets through.
bool SerialPort::TakeTerminal(std::uint64_t device) {
    struct stat opened{};
    if (!isatty(m_fd) || fstat(m_fd, &opened) != 0 || opened.st_rdev != device || flock(m_fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    m_bExclusive = ioctl(m_fd, TIOCEXCL) == 0;
    auto saved = std::make_unique<termios>();
    if (!m_bExclusive || tcgetattr(m_fd, saved.get()) != 0) return false;
    m_pSaved = std::move(saved);
    return true;
}

// The exclusive mode outlives this descriptor while the terminal stays open
// elsewhere (the far side of a pseudo-terminal, say), so it is ended first.
void SerialPort::Close() {
    if (m_fd >= 0) {
        if (m_pSaved) tcsetattr(m_fd, TCSANOW, m_pSaved.get());
        if (m_bExclusive) ioctl(m_fd, TIOCNXCL);
        close(m_fd);
    }
    if (!m_strPath.empty()) m_pUse->OwnUseEnded(m_strPath);
    m_strPath.clear();
    m_fd = -1;
    m_bExclusive = false;
    m_pSaved.reset();
    m_pLock->Release();
}

void SerialPort::Purge() {
    if (m_fd >= 0) tcflush(m_fd, TCIOFLUSH);
}

bool SerialPort::Write(const void* data, std::size_t length) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (m_fd >= 0 && length > 0) {
        const ssize_t n = write(m_fd, bytes, length);
        if (n < 0 && errno == EAGAIN) {
            pollfd fd{m_fd, POLLOUT, 0};
            if (poll(&fd, 1, 1000) <= 0) return false;
            continue;
        }
        if (n < 0 && errno != EINTR) return false;
        if (n > 0) {
            bytes += n;
            length -= static_cast<std::size_t>(n);
        }
    }
    return m_fd >= 0;
}

int SerialPort::Read(void* buffer, std::size_t capacity, int timeoutMs) {
    if (m_fd < 0) return -1;
    pollfd fd{m_fd, POLLIN, 0};
    const int ready = poll(&fd, 1, timeoutMs);
    if (ready < 0) return errno == EINTR ? 0 : -1;
    if (ready == 0) return 0;
    if (fd.revents & (POLLERR | POLLNVAL)) return -1;
    const ssize_t n = read(m_fd, buffer, capacity);
    if (n < 0) return errno == EAGAIN || errno == EINTR ? 0 : -1;
    // Readable with nothing to read: the other end hung up.
    if (n == 0 && (fd.revents & POLLHUP)) return -1;
    return static_cast<int>(n);
}

}  // namespace platform
