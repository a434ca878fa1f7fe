// The application object, message boxes and the process-wide services of the layer.
#pragma once

#include "platform/Wnd.h"

#include <functional>
#include <string>

class CWinApp {
public:
    explicit CWinApp(const char* appName);
    virtual ~CWinApp();

    // Runs the program: InitInstance, then the message loop while a main window is open.
    int Run();
    virtual BOOL InitInstance() { return FALSE; }
    virtual int ExitInstance() { return 0; }

    HICON LoadIcon(UINT resourceId) const;
    const std::string& AppName() const { return m_strAppName; }

    CWnd* m_pMainWnd = nullptr;

private:
    std::string m_strAppName;
};

CWinApp* AfxGetApp();
const char* AfxGetAppName();
CWnd* AfxGetMainWnd();

int AfxMessageBox(const std::string& text, UINT type = MB_OK, UINT helpId = 0);

namespace platform {

// Makes sure the layer's application exists (programs get it from CWinApp::Run;
// tests and tools call this first).
void InitApplication();

// Deletes the layer's application object and what it made (tests call it once at the
// end, so that no Qt memory is left behind).
void ShutdownApplication();

// Runs queued work: posted messages, timers that are due and screen updates.
void ProcessPendingEvents();

// Runs the message loop until quit is asked or every top-level window is gone.
int RunMessageLoop();
void PostQuitMessage(int exitCode);

// Shows a message box (or hands it to the test's hook) and answers the button chosen.
// The box is the layer's own dialog: its icon is the layer's and its buttons speak the
// program's language.
int ShowMessageBox(CWnd* owner, const std::string& text, const std::string& caption, UINT type);

enum class UiLanguage { English, Chinese };

// Tells the layer how to learn the program's interface language. The layer asks anew
// each time it shows texts of its own (the buttons of message boxes), so a program
// whose language can change answers with the current one. Without a source: English.
void SetUiLanguageSource(std::function<UiLanguage()> source);
UiLanguage GetUiLanguage();

}  // namespace platform
