#include "platform/App.h"

#include "DcInternal.h"
#include "MessageBoxDlg.h"
#include "Native.h"
#include "Queue.h"
#include "Timers.h"
#include "UiHookState.h"
#include "WndWidget.h"
#include "platform/Gdi.h"

#include <QApplication>

#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace {

CWinApp* g_app = nullptr;

std::function<platform::UiLanguage()> g_languageSource;

// For tests of whole programs: with this variable set to a file, message boxes are
// not shown; each one's text is appended to the file as a line and answered with
// its first button.
constexpr const char* kMessageBoxLogVariable = "VQ_TEST_MESSAGE_BOX_LOG";

int LogMessageBox(const char* path, const std::string& text, UINT type) {
    if (std::FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s\n", text.c_str());
        std::fclose(file);
    }
    return (type & 0xF) == MB_YESNO ? IDYES : IDOK;
}

}  // namespace

namespace platform {

void InitApplication() {
    detail::EnsureGuiApp();
    QApplication::setQuitOnLastWindowClosed(false);
    detail::CreateDispatcher();
}

void ShutdownApplication() {
    detail::DeleteDispatcher();
    detail::DeleteTimerWake();
    delete QCoreApplication::instance();
}

void ProcessPendingEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int RunMessageLoop() { return QApplication::exec(); }

void PostQuitMessage(int exitCode) { QCoreApplication::exit(exitCode); }

int ShowMessageBox(CWnd* owner, const std::string& text, const std::string& caption, UINT type) {
    if (const auto& hook = detail::MessageBoxHook()) return hook(MessageBoxRequest{owner, text, caption, type});
    if (const char* log = std::getenv(kMessageBoxLogVariable)) return LogMessageBox(log, text, type);
    detail::CMessageBoxDlg box(owner && detail::IsValid(owner->m_hWnd) ? owner : nullptr, text, caption, type);
    return static_cast<int>(box.DoModal());
}

void SetUiLanguageSource(std::function<UiLanguage()> source) { g_languageSource = std::move(source); }

UiLanguage GetUiLanguage() { return g_languageSource ? g_languageSource() : UiLanguage::English; }

}  // namespace platform

CWinApp::CWinApp(const char* appName) : m_strAppName(appName) {
    assert(!g_app);
    g_app = this;
}

CWinApp::~CWinApp() { g_app = nullptr; }

int CWinApp::Run() {
    platform::InitApplication();
    QCoreApplication::setApplicationName(QString::fromStdString(m_strAppName));
    const int code = InitInstance() ? platform::RunMessageLoop() : 0;
    const int exitCode = ExitInstance();
    return code ? code : exitCode;
}

HICON CWinApp::LoadIcon(UINT resourceId) const { return LoadIconResource(resourceId); }

CWinApp* AfxGetApp() { return g_app; }
const char* AfxGetAppName() { return g_app ? g_app->AppName().c_str() : ""; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

int AfxMessageBox(const std::string& text, UINT type, UINT) {
    return platform::ShowMessageBox(AfxGetMainWnd(), text, AfxGetAppName(), type);
}

short GetKeyState(int vk) {
    const UINT flags = platform::detail::MouseKeyFlags();
    const bool down = (vk == static_cast<int>(VK_SHIFT) && (flags & MK_SHIFT)) ||
                      (vk == static_cast<int>(VK_CONTROL) && (flags & MK_CONTROL));
    return down ? static_cast<short>(0x8000) : 0;
}
