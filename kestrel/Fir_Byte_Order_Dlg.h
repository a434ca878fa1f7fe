// CFir_Byte_Order_Dlg: asked when a tap file is raw 32-bit floats, which carry no
// mark of their byte order. DoModal answers IDC_FIR_LITTLE, IDC_FIR_BIG or IDCANCEL.
#pragma once

#include "Window_Dlg.h"

#include <string>

class CFir_Byte_Order_Dlg : public CWindow_Dlg {
public:
    static constexpr UINT IDC_FIR_ORDER_TEXT = 100;
    static constexpr UINT IDC_FIR_LITTLE = 101;
    static constexpr UINT IDC_FIR_BIG = 102;

    CFir_Byte_Order_Dlg(const std::string& fileName, CWnd* parent);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
