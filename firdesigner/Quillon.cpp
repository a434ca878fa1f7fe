#include "Quillon.h"

#include "QuillonDlg.h"
#include "quillon/QuillonResources.h"

CQuillonApp::CQuillonApp() : CWinApp("Quillon") {}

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

int main() {
    platform::RegisterResources(&QuillonResources());
    CQuillonApp app;
    return app.Run();
}
