#include "Vantor.h"

#include "CH9326.h"
#include "MyClass.h"
#include "VantorDlg.h"
#include "platform/Quit_Signals.h"

namespace {

// The program's file name. On Linux the process name compared here is the
// executable's file name, "Vantor", exactly and with its letter case.
constexpr const char* kProgramFile = "Vantor";

}  // namespace

// The layer's own texts (the buttons of message boxes) follow the editor library's
// language, asked anew each time.
CVantorApp::CVantorApp(ProcessSource processSource)
    : CWinApp("Vantor"), m_processSource(std::move(processSource)) {
    platform::SetUiLanguageSource(
        [] { return MyClass::GetLanguage_Type() ? platform::UiLanguage::Chinese : platform::UiLanguage::English; });
}

// The original platform's ActiveX hosting and 3-D control look have no counterpart
// here and play no part in the program.
BOOL CVantorApp::InitInstance() {
    CH9326DllInt();
    if (IsAlreadyRunning()) return FALSE;
    // The link buttons of the cards draw with GDI+.
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &input, nullptr);
    // SIGTERM and SIGINT close the main window as its close button does, so the
    // workers stop and the devices close; the handling lasts until the window is gone.
    const platform::CQuit_Signals quitSignals;
    CVantorDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    // The main window has closed: end the program rather than run a message loop.
    return FALSE;
}

int CVantorApp::ExitInstance() {
    if (m_gdiplusToken) Gdiplus::GdiplusShutdown(m_gdiplusToken);
    m_gdiplusToken = 0;
    return CWinApp::ExitInstance();
}

// A list that cannot be read counts as no other copy running.
bool CVantorApp::IsAlreadyRunning() {
    std::vector<platform::ProcessEntry> processes;
    if (!m_processSource(processes)) return false;
    const DWORD self = platform::CurrentProcessId();
    for (const platform::ProcessEntry& process : processes) {
        if (process.exeFile == kProgramFile && process.processId != self) {
            AfxMessageBox("程序正在运行");
            return true;
        }
    }
    return false;
}
