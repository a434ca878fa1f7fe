// For a look by eye: runs the main window on the current display with three
// demonstration cards (added through the Device menu's commands) and a network,
// a serial and a USB card, selects and links the first card, then keeps the
// window open for the given milliseconds (default 5000).
#include "VantorDlg.h"
#include "platform/App.h"
#include "platform/GdiPlus.h"
#include "platform/Input.h"
#include "platform/UiHooks.h"
#include "vantor/VantorResources.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

FoundDeviceRecord Record(TransportKind kind, std::uint8_t id, const char* name, const char* location) {
    DeviceInfoBlock info{};
    info.DeviceId[5] = id;
    info.MachineType = 2;
    const std::uint8_t ip[] = {192, 168, 1, id};
    std::copy(std::begin(ip), std::end(ip), info.IpAddress);
    info.SetNameText(name);
    info.SetLocationText(location);
    info.Group = id;
    info.SetCardLevel(600);
    FoundDeviceRecord record{};
    const DiscoveryAnswer answer = MakeDiscoveryAnswer(info);
    if (kind == TransportNetwork) record.SetNetworkAnswer(answer);
    if (kind == TransportSerial) record.SetSerialAnswer("/dev/ttyS7", answer);
    if (kind == TransportUsb) {
        record.SetUsbPath("/dev/hidraw9");
        record.SetUsbAnswer(answer);
    }
    return record;
}

void Click(CWnd* wnd) {
    CRect r;
    wnd->GetClientRect(&r);
    platform::input::Click(wnd, r.CenterPoint());
    platform::ProcessPendingEvents();
}

void Hold(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        platform::ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int hold = argc > 1 ? std::atoi(argv[1]) : 5000;
    platform::InitApplication();
    platform::RegisterResources(&VantorResources());
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR gdiplus = 0;
    Gdiplus::GdiplusStartup(&gdiplus, &input, nullptr);
    {
        CVantorDlg dlg;
        platform::SetMessageBoxHandler([](const platform::MessageBoxRequest&) { return IDOK; });
        platform::SetModalHandler([&](CDialog& d) {
            if (&d != &dlg) return;
            for (UINT command : {2520u, 2530u, 2545u}) dlg.SendMessage(WM_COMMAND, command, 0);
            dlg.AddFoundDevice(Record(TransportNetwork, 21, "Hall", "Stage"));
            dlg.AddFoundDevice(Record(TransportSerial, 22, "Foyer", "Bar"));
            dlg.AddFoundDevice(Record(TransportUsb, 23, "Studio", "Booth"));
            CDevice_Dlg& first = dlg.Devices().GetAt(0)->GetCard();
            Click(first.GetDlgItem(IDC_CARD_NAME));
            Click(first.GetDlgItem(IDC_CARD_LINK));
            Hold(hold);
            dlg.EndDialog(IDCANCEL);
        });
        dlg.DoModal();
        platform::ClearUiHooks();
    }
    Gdiplus::GdiplusShutdown(gdiplus);
    platform::ShutdownApplication();
    return 0;
}
