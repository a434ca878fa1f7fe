// Runs network discovery with its default broadcast destination until the first
// hand-over of at least COUNT records (the first argument; 1 without it) and
// prints one line per record of it: "found ID ADDRESS NAME". For the end-to-end
// test, which runs it inside a network namespace of its own making: on a loaded
// machine one processor's answer may come a poll later than another's and miss a
// hand-over, and the next cycle's probe asks again.
// Exit status: 0 after such a hand-over, 1 when none came within twenty seconds,
// 2 when discovery could not open.
#include "Main_Window.h"
#include "UDP_Prot.h"
#include "platform/App.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

class PrintingSink : public CWnd {
public:
    PrintingSink(const UDP_Prot& udp, std::size_t count) : m_udp(udp), m_count(count) {}
    bool handedOver = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_SEARCH_RESULT) return CWnd::WindowProc(message, wParam, lParam);
        const SearchList& list = m_udp.GetSearchList();
        if (handedOver || list.GetCount() < m_count) return 1;
        for (std::size_t i = 0; i < list.GetCount(); ++i) {
            const DeviceInfoBlock& info = list.GetAt(i)->Info;
            std::printf("found ");
            for (std::uint8_t b : info.DeviceId) std::printf("%02X", b);
            std::printf(" %s %s\n", info.GetAddressText().c_str(), info.GetNameText().c_str());
        }
        handedOver = true;
        return 1;
    }

private:
    const UDP_Prot& m_udp;
    const std::size_t m_count;
};

}  // namespace

int main(int argc, char** argv) {
    platform::InitApplication();
    UDP_Prot udp;
    PrintingSink sink(udp, argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1);
    sink.Create("VQSink", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    g_pMainDlg = &sink;
    if (!udp.Open()) return 2;
    for (int tick = 0; tick < 400 && !sink.handedOver; ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        udp.Poll();
    }
    std::fflush(stdout);
    return sink.handedOver ? 0 : 1;
}
