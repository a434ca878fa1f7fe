// The machine's IPv4 network interfaces as discovery sees them, and IPv4 addresses
// in their dotted text form.
#pragma once

#include "platform/Types.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// First byte first: 192.168.1.100 is {192, 168, 1, 100}.
using Ipv4Address = std::array<BYTE, 4>;

// "A.B.C.D": four decimal numbers of 0 to 255 between dots, nothing else (no
// leading zeros, no shortened forms).
std::optional<Ipv4Address> ParseIpv4Address(const std::string& text);
std::string Ipv4AddressText(const Ipv4Address& address);

// One IPv4 address of an interface, as the system lists it.
struct InterfaceAddress {
    bool up = false;
    bool loopback = false;
    bool broadcast = false;                // the interface allows broadcast
    Ipv4Address address{};
    Ipv4Address netmask{};
    std::optional<Ipv4Address> broadcastAddress;  // as configured, when it is
};

// The directed broadcast address of an interface address: none for an interface
// that is down, loopback or without broadcast, and for a subnet too small to have
// one (/31, /32). Where none is configured, the kernel still treats the subnet's
// last address as its broadcast, so that one is taken.
std::optional<Ipv4Address> DirectedBroadcast(const InterfaceAddress& entry);

// The directed broadcast addresses of all interfaces that have one, each once, in
// the system's order. Read afresh at every call (one netlink dump; cheap enough
// for once a second).
std::vector<Ipv4Address> ListDirectedBroadcasts();

}  // namespace platform
