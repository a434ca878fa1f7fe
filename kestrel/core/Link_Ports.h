// The three ways to a processor: UDP unicast to its port 8234, a serial port at
// 115200 8N1, and a USB bridge through libCH9326. The sockets and the serial
// port are the window layer's OS services (platform/Udp.h, platform/SerialPort.h).
#pragma once

#include "CH9326.h"
#include "Link_Client.h"
#include "platform/SerialPort.h"
#include "platform/Udp.h"

#include <memory>
#include <optional>
#include <string>

inline constexpr WORD kProcessorPort = 8234;

class CUdp_Port : public CLink_Port {
public:
    // "a.b.c.d": four decimal numbers 0 to 255, nothing else, no name looked up.
    // Broadcast, multicast and the unspecified address are no processor's.
    static std::optional<platform::Ipv4Endpoint> ParseAddress(const std::string& text);

    // nullptr when the address is no processor's or no socket can be had.
    static std::unique_ptr<CUdp_Port> Open(const std::string& address);

    bool Send(std::span<const std::uint8_t> bytes) override;
    // Only datagrams from the processor's address and port count.
    std::vector<std::uint8_t> Receive(int timeoutMs) override;
    bool IsDatagram() const override { return true; }

private:
    platform::UdpSocket m_socket;
    platform::Ipv4Endpoint m_processor;
};

class CSerial_Port : public CLink_Port {
public:
    // The port at the path, opened exclusively; nullptr when it cannot be.
    static std::unique_ptr<CSerial_Port> Open(const std::string& path);

    bool Send(std::span<const std::uint8_t> bytes) override;
    std::vector<std::uint8_t> Receive(int timeoutMs) override;
    bool IsDatagram() const override { return false; }

private:
    platform::SerialPort m_port;
};

class CUsb_Port : public CLink_Port {
public:
    // The bridge at the path, if it has the bridge's ids and takes 115200 8N1;
    // nullptr otherwise.
    static std::unique_ptr<CUsb_Port> Open(const std::string& path);
    ~CUsb_Port() override;

    bool Send(std::span<const std::uint8_t> bytes) override;
    std::vector<std::uint8_t> Receive(int timeoutMs) override;
    bool IsDatagram() const override { return false; }

private:
    explicit CUsb_Port(CH9326_HANDLE handle) : m_handle(handle) {}
    CH9326_HANDLE m_handle;
};
