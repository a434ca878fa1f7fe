// Network discovery: sends the discovery probe over UDP and collects the 73-byte
// answers. The main window polls it from a one-second timer on the user-interface
// thread; it has no thread of its own.
//
// Each tick reads every answer waiting and, once the socket is empty, hands the
// cycle's records over and probes again: a cycle lasts one tick however many
// processors answer. (Taking one datagram per tick made a cycle N + 1 seconds long
// for N processors, and a stray datagram a second kept it from ever ending.)
//
// A probe to 255.255.255.255 leaves the machine through one interface only, the
// one its routing picks, so every probe also goes to the directed broadcast
// address of every other interface that is up and allows broadcast, and by
// unicast to the addresses the user added (processors behind a router). All go
// out of the one socket, so the answers all arrive on it.
#pragma once

#include "FoundDevice.h"
#include "platform/Interfaces.h"
#include "platform/Udp.h"

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

class UDP_Prot {
public:
    // Where the probe goes: the IPv4 broadcast address, port 8234.
    static constexpr platform::Ipv4Endpoint DEFAULT_DESTINATION{{255, 255, 255, 255}, 8234};
    // A tick stops reading after this many datagrams or this long, whichever comes
    // first; the rest waits for the next tick.
    static constexpr int MAX_DATAGRAMS_PER_TICK = 2048;
    static constexpr std::uint64_t MAX_TICK_MS = 5;
    // The socket's receive queue holds at least this many answers.
    static constexpr int QUEUED_ANSWERS = 4096;

    // Receives each cycle's records. Without one, they go to the main window as
    // WM_SEARCH_RESULT; programs without it (a command-line search) pass their own.
    using HandOver = std::function<void(const SearchList&)>;

    // Why an address to probe by unicast was refused.
    enum class AddressCheck {
        Accepted,
        NotDotted,    // not four numbers of 0 to 255 between dots
        Unspecified,  // 0.0.0.0
        Broadcast,    // 255.255.255.255, or the broadcast address of one of our subnets
        Multicast,    // 224.0.0.0 to 239.255.255.255
    };

    explicit UDP_Prot(const platform::Ipv4Endpoint& destination = DEFAULT_DESTINATION, HandOver handOver = {});
    ~UDP_Prot();
    UDP_Prot(const UDP_Prot&) = delete;
    UDP_Prot& operator=(const UDP_Prot&) = delete;

    // Starts the sockets library at version 1.1, opens the socket and sends the
    // first probes; false when the sockets library refuses.
    bool Open();
    // One tick: reads the answers waiting (within the bounds above), one record per
    // processor and cycle; when the socket is empty, hands the records over,
    // clears them and probes again.
    void Poll();
    // Reads the answers waiting into the cycle's records, within a tick's bounds,
    // without handing them over or probing again; true once the socket was found
    // empty. For a search of one cycle that ends it itself (vantorctl discover).
    bool Collect();
    void Close();

    // The records of the current search cycle.
    const SearchList& GetSearchList() const { return m_list; }

    // Addresses probed by unicast every cycle besides the broadcasts, kept for the
    // object's life in the order added. Adding one already there changes nothing
    // and is accepted.
    static AddressCheck CheckAddress(const std::string& text, platform::Ipv4Address* address = nullptr);
    AddressCheck AddAddress(const std::string& text);
    bool RemoveAddress(const platform::Ipv4Address& address);
    const std::vector<platform::Ipv4Address>& GetAddresses() const { return m_addresses; }

    // Where the next probe goes: the destination, the interfaces' directed
    // broadcast addresses when the destination is the broadcast address, and the
    // added addresses; each once, all at the destination's port.
    std::vector<platform::Ipv4Endpoint> ProbeTargets() const;

private:
    bool ReceiveAnswer();
    void HandOverAndProbe();
    void ClearCycle();
    void SendProbes();

    platform::UdpSocket m_socket;
    const platform::Ipv4Endpoint m_destination;
    const HandOver m_handOver;
    DiscoveryProbe m_probe = DISCOVERY_PROBE;
    std::uint8_t m_answer[sizeof(DiscoveryAnswer)] = {};
    SearchList m_list;
    std::set<std::array<std::uint8_t, 6>> m_cycleIds;  // DeviceIds in m_list
    std::vector<platform::Ipv4Address> m_addresses;
    bool m_bStarted = false;  // the sockets library was started by Open
};
