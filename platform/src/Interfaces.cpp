// Interface listing over getifaddrs and dotted addresses over inet_pton.
#include "platform/Interfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

std::uint32_t ToNumber(const Ipv4Address& a) {
    return static_cast<std::uint32_t>(a[0]) << 24 | static_cast<std::uint32_t>(a[1]) << 16 |
           static_cast<std::uint32_t>(a[2]) << 8 | a[3];
}

Ipv4Address FromNumber(std::uint32_t n) {
    return {static_cast<BYTE>(n >> 24), static_cast<BYTE>(n >> 16), static_cast<BYTE>(n >> 8), static_cast<BYTE>(n)};
}

Ipv4Address FromSockaddr(const sockaddr* a) {
    Ipv4Address address{};
    std::memcpy(address.data(), &reinterpret_cast<const sockaddr_in*>(a)->sin_addr, 4);
    return address;
}

bool IsIpv4(const sockaddr* a) { return a && a->sa_family == AF_INET; }

InterfaceAddress FromIfaddrs(const ifaddrs& entry) {
    InterfaceAddress out;
    out.up = entry.ifa_flags & IFF_UP;
    out.loopback = entry.ifa_flags & IFF_LOOPBACK;
    out.broadcast = entry.ifa_flags & IFF_BROADCAST;
    out.address = FromSockaddr(entry.ifa_addr);
    if (IsIpv4(entry.ifa_netmask)) out.netmask = FromSockaddr(entry.ifa_netmask);
    // Where no broadcast address is configured, glibc fills the field with the
    // interface's own address.
    if (out.broadcast && IsIpv4(entry.ifa_broadaddr) && FromSockaddr(entry.ifa_broadaddr) != out.address) {
        out.broadcastAddress = FromSockaddr(entry.ifa_broadaddr);
    }
    return out;
}

}  // namespace

std::optional<Ipv4Address> ParseIpv4Address(const std::string& text) {
    in_addr parsed{};
    if (inet_pton(AF_INET, text.c_str(), &parsed) != 1) return std::nullopt;
    Ipv4Address address;
    std::memcpy(address.data(), &parsed, 4);
    return address;
}

std::string Ipv4AddressText(const Ipv4Address& address) {
    return std::to_string(address[0]) + "." + std::to_string(address[1]) + "." + std::to_string(address[2]) + "." +
           std::to_string(address[3]);
}

std::optional<Ipv4Address> DirectedBroadcast(const InterfaceAddress& entry) {
    if (!entry.up || entry.loopback || !entry.broadcast) return std::nullopt;
    constexpr Ipv4Address kNone{};
    if (entry.broadcastAddress && *entry.broadcastAddress != kNone) return entry.broadcastAddress;
    const std::uint32_t mask = ToNumber(entry.netmask);
    // A /31 or /32 subnet has no broadcast address.
    if ((~mask & 0xFFFFFFFEu) == 0) return std::nullopt;
    return FromNumber(ToNumber(entry.address) | ~mask);
}

std::vector<Ipv4Address> ListDirectedBroadcasts() {
    std::vector<Ipv4Address> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return out;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!IsIpv4(entry->ifa_addr)) continue;
        const std::optional<Ipv4Address> broadcast = DirectedBroadcast(FromIfaddrs(*entry));
        if (broadcast && std::find(out.begin(), out.end(), *broadcast) == out.end()) out.push_back(*broadcast);
    }
    freeifaddrs(list);
    return out;
}

}  // namespace platform
