// One move of a band handle's drag: the graph's redraw into its backing image, and the
// whole step from the Live settings change through the window's refresh to the redraw.
// Each median is reported against the 4 ms budget of a move.
#include "Channel_Wnd.h"
#include "platform/App.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kBudgetMicroseconds = 4000.0;

// A device with every EQ band and both crossovers in use, and its channel window.
struct Bench_Device {
    DeviceData Data{};
    CDevice_Settings Settings{Data};
    CWnd Owner;
    std::unique_ptr<CChannel_Wnd> Window;

    Bench_Device() {
        Settings.Reset(*FindMachineModel(kDefaultMachineCode));
        Settings.Change(ChangeKind::Edit, [](ProcessorSettings& s) {
            for (int b = 1; b <= kEqBands; ++b) {
                const std::string band = "in1.peq" + std::to_string(b);
                WriteRaw(*FindSetting(band + ".gain"), s.Image, (b % 2 ? 60 : -45));
                WriteRaw(*FindSetting(band + ".q"), s.Image, 100 + 20 * b);
            }
            WriteRaw(*FindSetting("in1.hpf.bypass"), s.Image, 0);
            WriteRaw(*FindSetting("in1.lpf.bypass"), s.Image, 0);
            return true;
        });
        Owner.Create("BenchOwner", "", WS_POPUP, CRect(0, 0, 200, 200), nullptr, 0);
        Window = std::make_unique<CChannel_Wnd>(Data, Settings, DirectionInput, 0);
        Window->CreateChannelWnd(&Owner, 7300);
        Window->Graph().Redraw();
    }
};

// Made after the application and gone before it.
std::unique_ptr<Bench_Device> g_device;

Bench_Device& Device() {
    if (!g_device) g_device = std::make_unique<Bench_Device>();
    return *g_device;
}

// The frequency a move takes band 5 to: back and forth over two octaves.
std::int64_t MoveFreq(int move) { return 500 + (move % 64) * 25; }

void BM_GraphRedraw(benchmark::State& state) {
    CResponse_Graph& graph = Device().Window->Graph();
    for (auto _ : state) graph.Redraw();
}

void BM_DragMove(benchmark::State& state) {
    Bench_Device& device = Device();
    const Setting& freq = *FindSetting("in1.peq5.freq");
    int move = 0;
    for (auto _ : state) {
        device.Settings.ChangeRaw(ChangeKind::Live, freq, MoveFreq(++move));
        device.Window->Graph().Redraw();
    }
}

void Cycle(benchmark::internal::Benchmark* b) {
    b->Repetitions(25)->Iterations(1)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_GraphRedraw)->Apply(Cycle);
BENCHMARK(BM_DragMove)->Apply(Cycle);

// Keeps each benchmark's median, to set against the budget.
class Budget_Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") m_medians.emplace_back(run.run_name.function_name, run.GetAdjustedRealTime());
        }
    }
    void PrintBudget() const {
        std::printf("\nmedian of one move against the %.0f us budget:\n", kBudgetMicroseconds);
        for (const auto& [name, us] : m_medians) {
            std::printf("  %-16s %8.1f us  %.3f of the budget\n", name.c_str(), us, us / kBudgetMicroseconds);
        }
    }

private:
    std::vector<std::pair<std::string, double>> m_medians;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::InitApplication();
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Budget_Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintBudget();
    g_device.reset();
    benchmark::Shutdown();
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
