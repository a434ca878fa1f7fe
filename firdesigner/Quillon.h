// The FIR designer program: starts the drawing library and runs the designer window.
#pragma once

#include "platform/App.h"
#include "platform/GdiPlus.h"

class CQuillonApp : public CWinApp {
public:
    CQuillonApp();
    BOOL InitInstance() override;
    int ExitInstance() override;

private:
    ULONG_PTR m_gdiplusToken = 0;
};
