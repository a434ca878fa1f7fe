// Runs network discovery with its default broadcast destination, as a program
// without the main window does, until the first hand-over and prints one line per
// record: "found ID ADDRESS NAME". For the end-to-end test, which runs it inside a
// network namespace of its own making.
// Exit status: 0 after a hand-over, 1 when none came within ten seconds, 2 when
// discovery could not open.
#include "UDP_Prot.h"

#include <chrono>
#include <cstdio>
#include <thread>

int main() {
    bool handedOver = false;
    UDP_Prot udp(UDP_Prot::DEFAULT_DESTINATION, [&](const SearchList& list) {
        for (std::size_t i = 0; i < list.GetCount(); ++i) {
            const DeviceInfoBlock& info = list.GetAt(i)->Info;
            std::printf("found ");
            for (std::uint8_t b : info.DeviceId) std::printf("%02X", b);
            std::printf(" %s %s\n", info.GetAddressText().c_str(), info.GetNameText().c_str());
        }
        handedOver = true;
    });
    if (!udp.Open()) return 2;
    for (int tick = 0; tick < 200 && !handedOver; ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        udp.Poll();
    }
    std::fflush(stdout);
    return handedOver ? 0 : 1;
}
