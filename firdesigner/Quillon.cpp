#include "Quillon.h"

#include "QuillonDlg.h"
#include "quillon/QuillonResources.h"

// The program speaks Chinese only, its message boxes too.
CQuillonApp::CQuillonApp() : CWinApp("Quillon") {
    platform::SetUiLanguageSource([] { return platform::UiLanguage::Chinese; });
}

BOOL CQuillonApp::InitInstance() {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &input, nullptr);
    CQuillonDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    // The dialog has closed: end the program rather than run a message loop.
    return FALSE;
}

int CQuillonApp::ExitInstance() {
    Gdiplus::GdiplusShutdown(m_gdiplusToken);
    return CWinApp::ExitInstance();
}
