// The processor manager at venue scale, measured in one run:
//  - discovery: 1, 100 and 500 processors played by procsim on loopback; the time
//    from the first probe until the last card exists, the memory each device adds
//    and, apart, the first cards' one-time cost, and the longest time the window's
//    event loop went unserved meanwhile, its first show at start-up reported apart;
//  - cards: the cost of creating the 500th card against the 1st, the memory of a
//    device before and after its editor was shown, and one hand-over of 500 new
//    processors with the longest time the event loop went unserved;
//  - idle: the share of one core an idle manager uses over 10 s.
// Each figure is printed with its ratio to its target.
//
// The manager broadcasts its probe, so the benchmark runs only in a network
// namespace of its own: it starts itself again through scripts/isolated.sh.
//
// Usage: VantorBench [--only discovery|cards|idle [--count 1|100|500]] [--timeout SECONDS]
// Without --only, each part runs in a process of its own, one after the other.
#include "FoundDevice.h"
#include "Main_Window.h"
#include "ProcsimProcess.h"
#include "Heartbeat.h"
#include "ResidentSet.h"
#include "VantorDlg.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/GdiPlus.h"
#include "platform/UiHooks.h"
#include "vantor/VantorResources.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr char kIsolatedMark[] = "VQ_BENCH_ISOLATED";
constexpr double kCardBudgetKb = 200;
constexpr double kShownBudgetKb = 2048;
constexpr double kTurnBudgetMs = 20;
constexpr double kIdleBudgetPercent = 1;
constexpr double kLastCardTargetRatio = 2;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The longest time the event loop went unserved, against the budget, and how much of
// it the window thread spent working (the rest it waited for a processor).
std::string Unserved(const CHeartbeat& heartbeat) {
    const double gap = Ms(heartbeat.LongestGap());
    char text[160];
    std::snprintf(text, sizeof text, "event loop unserved at most %.1f ms (%.2f of %g ms; %.1f ms of it working)", gap,
                  gap / kTurnBudgetMs, kTurnBudgetMs, Ms(heartbeat.LongestGapCpu()));
    return text;
}

// Runs the window's queued work until done() or the time-out; false on time-out.
bool Pump(Clock::duration timeout, const std::function<bool()>& done) {
    const auto end = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() >= end) return false;
        platform::ProcessPendingEvents();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// procsim's arguments for `count` processors on 127.0.0.1:port.
std::vector<std::string> ProcsimArguments(int count, int port) {
    std::vector<std::string> args{"--bind", "127.0.0.1", "--port", std::to_string(port)};
    for (int i = 0; i < count; ++i) {
        char device[96];
        std::snprintf(device, sizeof device, "id=0A0B0C%06X,model=2,ip=10.%d.%d.%d,name=P%d", i, (i >> 16) & 255,
                      (i >> 8) & 255, i & 255, i);
        args.emplace_back("--device");
        args.emplace_back(device);
    }
    return args;
}

// Runs body while the main window's modal loop runs, then closes the window.
void WithMainWindow(CVantorDlg& dlg, const std::function<void()>& body) {
    platform::SetModalHandler([&](CDialog& d) {
        if (&d != &dlg) return;
        body();
        dlg.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    platform::ClearUiHooks();
}

const SerachPort::PortLister kNoSerialPorts = [](std::vector<SerialPortInfo>& list) { list.clear(); };

// The window's first turn shows and paints it for the first time, before any
// answer is taken (the first tick comes a second after the probe): a start-up cost
// measured apart from the discovery. The memory a device adds is the growth from
// the first turn's cards to the last card, divided by the cards in between; what
// the first turn's cards cost beyond that is the one-time cost of the first cards
// (the editor library's and the cards' resources, the card area's first paint).
void Discovery(int count, Clock::duration timeout) {
    const int port = 18234;
    CProcsim procsim(ProcsimArguments(count, port));
    procsim.ReadLine();  // it listens
    CVantorDlg dlg(platform::Ipv4Endpoint{{127, 0, 0, 1}, static_cast<WORD>(port)}, kNoSerialPorts);
    WithMainWindow(dlg, [&] {
        // The window's initialisation has sent the first probe.
        const auto shown = Clock::now();
        const long initial = ResidentKb();
        platform::ProcessPendingEvents();
        const double firstTurn = Ms(Clock::now() - shown);
        const long before = ResidentKb();
        CHeartbeat heartbeat(1);  // every turn of the loop
        int firstCards = 0;
        long atFirstCards = before;
        const bool all = Pump(timeout, [&] {
            const int made = dlg.Devices().GetSize();
            if (firstCards == 0 && made > 0) {
                firstCards = made;
                atFirstCards = ResidentKb();
            }
            return made >= count;
        });
        const double elapsed = Ms(Clock::now() - shown);
        const long after = ResidentKb();
        const int found = dlg.Devices().GetSize();
        std::printf("discovery %3d processors: %d cards%s in %.0f ms; %s after the window's first turn (%.1f ms, %ld KB: "
                    "its first show, at start-up)\n",
                    count, found, all ? "" : " (time-out)", elapsed, Unserved(heartbeat).c_str(), firstTurn,
                    before - initial);
        const int later = found - firstCards;
        const double perDevice = later > 0 ? double(after - atFirstCards) / later : 0.0;
        const double oneTime = double(atFirstCards - before) - firstCards * perDevice;
        if (later > 0) {
            std::printf("  memory: %.0f KB per device from card %d to %d (%.2f of %g KB); one-time %.0f KB with the first "
                        "%d cards\n",
                        perDevice, firstCards, found, perDevice / kCardBudgetKb, kCardBudgetKb, oneTime, firstCards);
        } else {
            std::printf("  memory: %ld KB for the first %d cards, one-time costs included\n", atFirstCards - before,
                        firstCards);
        }
    });
}

FoundDeviceRecord NetworkRecord(int index) {
    DeviceInfoBlock info{};
    info.DeviceId[0] = 0x0A;
    info.DeviceId[3] = static_cast<std::uint8_t>(index >> 16);
    info.DeviceId[4] = static_cast<std::uint8_t>(index >> 8);
    info.DeviceId[5] = static_cast<std::uint8_t>(index);
    info.MachineType = 2;
    info.IpAddress[0] = 10;
    info.IpAddress[3] = static_cast<std::uint8_t>(index);
    info.SetNameText("P" + std::to_string(index));
    FoundDeviceRecord record{};
    record.SetNetworkAnswer(MakeDiscoveryAnswer(info));
    return record;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Cards created one by one: what each costs, and what a device weighs before and
// after its editor was shown.
void Cards(int count) {
    CVantorDlg dlg(platform::Ipv4Endpoint{{127, 0, 0, 1}, 9}, kNoSerialPorts);
    WithMainWindow(dlg, [&] {
        platform::ProcessPendingEvents();
        const long before = ResidentKb();
        std::vector<double> costs;
        for (int i = 0; i < count; ++i) {
            const auto start = Clock::now();
            dlg.AddFoundDevice(NetworkRecord(i));
            platform::ProcessPendingEvents();
            costs.push_back(Ms(Clock::now() - start));
        }
        const long cards = ResidentKb();
        for (int i = 0; i < count; ++i) {
            dlg.SendMessage(WM_DEVICE_SELECT, reinterpret_cast<WPARAM>(dlg.Devices().GetAt(i)));
            platform::ProcessPendingEvents();
        }
        const long shown = ResidentKb();
        constexpr int kWindow = 10;
        const double first = Median({costs.begin() + 1, costs.begin() + 1 + kWindow});
        const double last = Median({costs.end() - kWindow, costs.end()});
        std::printf("cards %d: 1st card %.2f ms, cards 2-%d median %.3f ms, cards %d-%d median %.3f ms; "
                    "last/first %.2f (target <= %g)\n",
                    count, costs.front(), kWindow + 1, first, count - kWindow + 1, count, last, last / first,
                    kLastCardTargetRatio);
        const double cardKb = double(cards - before) / count;
        const double shownKb = double(shown - before) / count;
        std::printf("memory per device: with its card %.0f KB (%.2f of %g KB); editor shown once %.0f KB (%.2f of %g KB)\n",
                    cardKb, cardKb / kCardBudgetKb, kCardBudgetKb, shownKb, shownKb / kShownBudgetKb, kShownBudgetKb);
    });
}

// One hand-over of `count` new processors, as a transport's search list brings
// them: how long until the last card exists, and the longest time the event loop
// went unserved meanwhile.
void HandOver(int count) {
    CVantorDlg dlg(platform::Ipv4Endpoint{{127, 0, 0, 1}, 9}, kNoSerialPorts);
    WithMainWindow(dlg, [&] {
        platform::ProcessPendingEvents();
        SearchList list;
        for (int i = 0; i < count; ++i) *list.Append() = NetworkRecord(i);
        list.HandOver();
        CHeartbeat heartbeat(1);  // every turn of the loop
        Pump(100ms, [] { return false; });
        heartbeat.Restart();
        const auto start = Clock::now();
        dlg.AddFoundDevices(list);
        Pump(10min, [&] { return dlg.Devices().GetSize() >= count; });
        const double elapsed = Ms(Clock::now() - start);
        std::printf("hand-over of %d processors: last card after %.0f ms; %s\n", count, elapsed,
                    Unserved(heartbeat).c_str());
    });
}

// Notes the process's CPU time once the workers' first passes are over and again
// `span` later, then ends the dialog. Nothing else runs meanwhile: the window's
// own event loop sleeps until a timer or a message wakes it, as in use.
class CIdleMeter : public CWnd {
public:
    CIdleMeter(CDialog& dlg, Clock::duration span) : m_dlg(dlg), m_span(span) {
        Create("STATIC", "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0);
        SetTimer(kWarmUp, 2000);
    }
    ~CIdleMeter() override { DestroyWindow(); }
    double Share() const { return m_share; }

protected:
    void OnTimer(UINT_PTR id) override {
        KillTimer(id);
        if (id == kWarmUp) {
            m_cpuStart = CpuSeconds();
            m_start = Clock::now();
            SetTimer(kMeasured, static_cast<UINT>(std::chrono::duration_cast<std::chrono::milliseconds>(m_span).count()));
            return;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - m_start).count();
        m_share = 100 * (CpuSeconds() - m_cpuStart) / seconds;
        m_dlg.EndDialog(IDCANCEL);
    }

private:
    static constexpr UINT_PTR kWarmUp = 1;
    static constexpr UINT_PTR kMeasured = 2;
    CDialog& m_dlg;
    const Clock::duration m_span;
    double m_cpuStart = 0;
    Clock::time_point m_start;
    double m_share = 0;
};

// No processors; the machine's own serial ports, or none (what the rest costs).
void Idle(Clock::duration span, bool machinePorts) {
    CVantorDlg dlg(UDP_Prot::DEFAULT_DESTINATION, machinePorts ? SerachPort::PortLister{} : kNoSerialPorts);
    CIdleMeter meter(dlg, span);
    dlg.DoModal();
    std::printf("idle, %s: %.2f %% of a core over %.0f s (%.2f of %g %%)\n",
                machinePorts ? "the machine's serial ports" : "no serial ports", meter.Share(),
                std::chrono::duration<double>(span).count(), meter.Share() / kIdleBudgetPercent, kIdleBudgetPercent);
}

// Runs argv (argv[0] the program), waits for it and answers its exit status.
int RunAndWait(std::vector<std::string> args) {
    std::vector<char*> list;
    for (std::string& a : args) list.push_back(a.data());
    list.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, list[0], nullptr, nullptr, list.data(), environ) != 0) return 1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

std::string ThisProgram() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

// Starts this program again in a network namespace of its own.
int RunIsolated(char** argv) {
    std::vector<std::string> args{"sh", ISOLATED_PATH, "env", std::string(kIsolatedMark) + "=1", ThisProgram()};
    for (char** a = argv + 1; *a; ++a) args.emplace_back(*a);
    return RunAndWait(std::move(args));
}

// Each part in a process of its own: memory a part freed stays with the process and
// would hide what the next part adds to the resident set.
int RunEachPart(int timeout) {
    const std::vector<std::vector<std::string>> parts{{"--only", "cards"},
                                                      {"--only", "discovery", "--count", "1"},
                                                      {"--only", "discovery", "--count", "100"},
                                                      {"--only", "discovery", "--count", "500"},
                                                      {"--only", "idle"}};
    int failed = 0;
    for (const auto& part : parts) {
        std::vector<std::string> args{ThisProgram(), "--timeout", std::to_string(timeout)};
        args.insert(args.end(), part.begin(), part.end());
        std::fflush(stdout);
        failed |= RunAndWait(std::move(args));
    }
    return failed;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv(kIsolatedMark)) return RunIsolated(argv);
    std::string only;
    int timeout = 30;
    int count = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--only") == 0) only = argv[i + 1];
        if (std::strcmp(argv[i], "--timeout") == 0) timeout = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--count") == 0) count = std::atoi(argv[i + 1]);
    }
    if (only.empty()) return RunEachPart(timeout);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char scratch[] = "/tmp/vantor-bench-XXXXXX";
    if (!mkdtemp(scratch)) return 2;
    std::filesystem::current_path(scratch);
    platform::InitApplication();
    platform::RegisterResources(&VantorResources());
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR gdiplus = 0;
    Gdiplus::GdiplusStartup(&gdiplus, &input, nullptr);
    if (only == "cards") {
        Cards(500);
        HandOver(500);
    }
    if (only == "discovery") {
        for (int processors : {1, 100, 500}) {
            if (count == 0 || count == processors) Discovery(processors, std::chrono::seconds(timeout));
        }
    }
    if (only == "idle") {
        Idle(10s, true);
        Idle(10s, false);
    }
    Gdiplus::GdiplusShutdown(gdiplus);
    platform::ShutdownApplication();
    std::filesystem::current_path("/");
    std::filesystem::remove_all(scratch);
    return 0;
}
