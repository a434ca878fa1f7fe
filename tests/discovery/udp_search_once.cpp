// Runs network discovery with its default broadcast destination, as a program
// without the main window does, until the first hand-over of at least COUNT
// records (the first argument; 1 without it) and prints one line per record of it:
// "found ID ADDRESS NAME". For the end-to-end test, which runs it inside a network
// namespace of its own making: on a loaded machine one processor's answer may come
// a poll later than another's and miss a hand-over, and the next cycle's probe
// asks again.
// Exit status: 0 after such a hand-over, 1 when none came within twenty seconds,
// 2 when discovery could not open.
#include "UDP_Prot.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    const std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1;
    bool handedOver = false;
    UDP_Prot udp(UDP_Prot::DEFAULT_DESTINATION, [&](const SearchList& list) {
        if (handedOver || list.GetCount() < count) return;
        for (std::size_t i = 0; i < list.GetCount(); ++i) {
            const DeviceInfoBlock& info = list.GetAt(i)->Info;
            std::printf("found ");
            for (std::uint8_t b : info.DeviceId) std::printf("%02X", b);
            std::printf(" %s %s\n", info.GetAddressText().c_str(), info.GetNameText().c_str());
        }
        handedOver = true;
    });
    if (!udp.Open()) return 2;
    for (int tick = 0; tick < 400 && !handedOver; ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        udp.Poll();
    }
    std::fflush(stdout);
    return handedOver ? 0 : 1;
}
