// Runs the main window with its default broadcast discovery until `count` cards
// stand in the card area (at most ten seconds), prints each card's lines, links
// the first card and prints whether its mute button, slider and number box are
// enabled. The end-to-end test runs it inside a network namespace it makes.
#include "ControlMessages.h"
#include "VantorDlg.h"
#include "platform/App.h"
#include "platform/GdiPlus.h"
#include "platform/Input.h"
#include "platform/UiHooks.h"
#include "vantor/VantorResources.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

using namespace std::chrono_literals;

void Wait(std::chrono::milliseconds time, const std::function<bool()>& done = [] { return false; }) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end && !done()) {
        platform::ProcessPendingEvents();
        std::this_thread::sleep_for(20ms);
    }
}

void PrintCard(CDevice_Dlg& card) {
    std::printf("card %s|%s|%s|%s\n", card.GetDlgItemText(IDC_CARD_NAME).c_str(),
                card.GetDlgItemText(IDC_CARD_LOCATION).c_str(), card.GetDlgItemText(IDC_CARD_GROUP).c_str(),
                card.GetDlgItemText(IDC_CARD_ADDRESS).c_str());
}

void LinkFirst(CVantorDlg& dlg) {
    CDevice_Dlg& card = dlg.Devices().GetAt(0)->GetCard();
    CWnd* link = card.GetDlgItem(IDC_CARD_LINK);
    CRect r;
    link->GetClientRect(&r);
    platform::input::Click(link, r.CenterPoint());
    Wait(3000ms, [&] { return card.GetDlgItem(IDC_CARD_MUTE)->IsWindowEnabled() != 0; });
    const auto* slider = static_cast<CBitmapSlider*>(card.GetDlgItem(IDC_CARD_SLIDER));
    std::printf("linked %s mute=%d slider=%d level=%d\n", card.GetDlgItemText(IDC_CARD_LINK).c_str(),
                card.GetDlgItem(IDC_CARD_MUTE)->IsWindowEnabled(), slider->IsEnabled(),
                card.GetDlgItem(IDC_CARD_LEVEL)->IsWindowEnabled());
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1;
    // The window makes its working folders in a scratch folder, not where it was started.
    char scratch[] = "/tmp/vantor-cards-XXXXXX";
    if (!mkdtemp(scratch)) return 2;
    std::filesystem::current_path(scratch);
    platform::InitApplication();
    platform::RegisterResources(&VantorResources());
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR gdiplus = 0;
    Gdiplus::GdiplusStartup(&gdiplus, &input, nullptr);
    int found = 0;
    {
        CVantorDlg dlg;
        platform::SetModalHandler([&](CDialog& d) {
            if (&d != &dlg) return;
            Wait(10000ms, [&] { return dlg.Devices().GetSize() >= count; });
            found = dlg.Devices().GetSize();
            for (int i = 0; i < found; ++i) PrintCard(dlg.Devices().GetAt(i)->GetCard());
            if (found > 0) LinkFirst(dlg);
            dlg.EndDialog(IDCANCEL);
        });
        dlg.DoModal();
        platform::ClearUiHooks();
    }
    Gdiplus::GdiplusShutdown(gdiplus);
    platform::ShutdownApplication();
    std::filesystem::current_path("/");
    std::filesystem::remove_all(scratch);
    return found >= count ? 0 : 1;
}
