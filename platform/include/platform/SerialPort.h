// Serial ports over termios. A port's path is "/dev/" followed by its name.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// One serial port, opened for exclusive use and closed with the object.
class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the port exclusively at 115200 baud, 8 data bits, no parity, one stop
    // bit, raw bytes, with request-to-send on where the port has the line. False
    // when it cannot be opened, is no terminal or another user holds it (an
    // exclusive lock on the device, which privileged processes respect too).
    bool Open(const std::string& path);
    bool IsOpen() const { return m_fd >= 0; }
    void Close();

    // Drops what was received and not read yet, and what waits to be sent.
    void Purge();
    // Writes all the bytes; false when the port refused them.
    bool Write(const void* data, std::size_t length);
    // Waits at most timeoutMs for bytes to arrive, then takes what is there, up to
    // capacity: the count, 0 when nothing came, -1 on an error.
    int Read(void* buffer, std::size_t capacity, int timeoutMs);

private:
    int m_fd = -1;
};

}  // namespace platform
