#include "platform/App.h"

#include "DcInternal.h"
#include "Native.h"
#include "Queue.h"
#include "Timers.h"
#include "UiHookState.h"
#include "WndWidget.h"
#include "platform/Gdi.h"

#include <QApplication>
#include <QMessageBox>

#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace {

CWinApp* g_app = nullptr;

QMessageBox::StandardButtons ButtonsOf(UINT type) {
    switch (type & 0xF) {
    case MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
    default: return QMessageBox::Ok;
    }
}

int ResultOf(int button) {
    switch (button) {
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDOK;
    }
}

QMessageBox::Icon IconOf(UINT type) {
    switch (type & 0xF0) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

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
    QWidget* parent = owner && detail::IsValid(owner->m_hWnd) ? owner->m_hWnd->widget : nullptr;
    QMessageBox box(IconOf(type), QString::fromStdString(caption), QString::fromStdString(text), ButtonsOf(type),
                    parent);
    return ResultOf(box.exec());
}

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
