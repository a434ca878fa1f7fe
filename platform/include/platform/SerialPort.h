// Serial ports over termios. A port's path is "/dev/" followed by its name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct termios;

namespace platform {

namespace detail {
class SerialPortLock;
class PortUseWatch;
}

// The folders where serial programs keep their ports' lock files.
std::vector<std::string> SerialLockFolders();

// One serial port, opened for exclusive use and closed with the object.
//
// Opening a port is not exclusive on Linux, so a port another program works
// with is left alone: one that another process has open, or whose lock file a
// living process holds, is not opened at all. An open port carries our lock
// file (where a lock folder is writable), the terminal's exclusive mode and an
// exclusive lock on the device; closing it gives its settings back.
class SerialPort {
public:
    SerialPort();
    // Lock files go to and are looked for in `lockFolders`, in order.
    explicit SerialPort(std::vector<std::string> lockFolders);
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the port exclusively at 115200 baud, 8 data bits, no parity, one stop
    // bit, raw bytes, with request-to-send on where the port has the line. False
    // when it cannot be opened, is no terminal or is in use (see above).
    bool Open(const std::string& path);
    bool IsOpen() const { return m_fd >= 0; }
    // Puts the port's own settings back and lets it go.
    void Close();

    // Drops what was received and not read yet, and what waits to be sent.
    void Purge();
    // Writes all the bytes; false when the port refused them.
    bool Write(const void* data, std::size_t length);
    // Waits at most timeoutMs for bytes to arrive, then takes what is there, up to
    // capacity: the count, 0 when nothing came, -1 on an error.
    int Read(void* buffer, std::size_t capacity, int timeoutMs);

private:
    bool TakeTerminal(std::uint64_t device);

    int m_fd = -1;
    bool m_bExclusive = false;          // the terminal's exclusive mode is ours to end
    std::unique_ptr<termios> m_pSaved;  // the port's own settings, given back at close
    std::unique_ptr<detail::SerialPortLock> m_pLock;
    std::unique_ptr<detail::PortUseWatch> m_pUse;  // whether another process has the port open
    std::string m_strPath;  // the port checked and taken by the last Open, until Close
};

}  // namespace platform
