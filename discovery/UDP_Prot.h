// Network discovery: broadcasts the discovery probe over UDP and collects the
// 73-byte answers, one per poll. The main window polls it from a one-second timer
// on the user-interface thread; it has no thread of its own.
#pragma once

#include "FoundDevice.h"
#include "platform/Udp.h"

class UDP_Prot {
public:
    // Where the probe goes: the IPv4 broadcast address, port 8234.
    static constexpr platform::Ipv4Endpoint DEFAULT_DESTINATION{{255, 255, 255, 255}, 8234};

    explicit UDP_Prot(const platform::Ipv4Endpoint& destination = DEFAULT_DESTINATION);
    ~UDP_Prot();
    UDP_Prot(const UDP_Prot&) = delete;
    UDP_Prot& operator=(const UDP_Prot&) = delete;

    // Starts the sockets library at version 1.1, opens the broadcast socket and sends
    // the first probe; false when the sockets library refuses.
    bool Open();
    // One tick: stores at most one answer; a tick that finds nothing waiting hands
    // the records found to the main window, clears them and probes again.
    void Poll();
    void Close();

    // The records of the current search cycle.
    const SearchList& GetSearchList() const { return m_list; }

private:
    void ReceiveAnswer();
    void HandOverAndProbe();
    void SendProbe();

    platform::UdpSocket m_socket;
    const platform::Ipv4Endpoint m_destination;
    DiscoveryProbe m_probe = DISCOVERY_PROBE;
    std::uint8_t m_answer[sizeof(DiscoveryAnswer)] = {};
    SearchList m_list;
    bool m_bStarted = false;  // the sockets library was started by Open
};
