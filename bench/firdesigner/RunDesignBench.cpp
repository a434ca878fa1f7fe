// A whole design cycle of the designer window: design, evaluation, chart redraw and
// the write of the coefficient file, on Qt's offscreen platform in a scratch folder.
// Its peer is scipy designing the same filter and evaluating it, without any drawing.
#include "PeerComparison.h"

#include "QuillonDlg.h"
#include "platform/App.h"
#include "platform/GdiPlus.h"
#include "quillon/QuillonResources.h"

#include <cstdlib>
#include <filesystem>

namespace {

constexpr int kWarmUpCycles = 3;

void BM_RunDesign(benchmark::State& state) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const auto folder = std::filesystem::temp_directory_path() / "quillon-bench";
    std::filesystem::create_directories(folder);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    platform::InitApplication();
    platform::RegisterResources(&QuillonResources());
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    {
        CQuillonDlg dlg;
        dlg.Create(IDD_QUILLON_DIALOG);
        // Shown, as the user has it: a hidden window's pixel ratio is looked up by screen
        // position at every draw.
        dlg.ShowWindow(SW_SHOW);
        // A few cycles first, as the open window has run before the user's next change: the
        // window's fresh images take their memory on the first draws.
        for (int i = 0; i < kWarmUpCycles; ++i) dlg.RunDesign();
        for (auto _ : state) dlg.RunDesign();
        dlg.DestroyWindow();
    }
    Gdiplus::GdiplusShutdown(token);
    platform::UnregisterResources(&QuillonResources());
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_RunDesign)->Apply(SingleCycleMedian);
const bool kRunDesignPeer = RegisterScipyPeer("BM_RunDesign", "design_cycle");

}  // namespace
