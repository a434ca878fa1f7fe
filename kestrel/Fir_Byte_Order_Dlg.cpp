#include "Fir_Byte_Order_Dlg.h"

#include "Editor_Text.h"
#include "platform/TemplateStyles.h"

using namespace platform::template_style;

CFir_Byte_Order_Dlg::CFir_Byte_Order_Dlg(const std::string& fileName, CWnd* parent) {
    const std::string text =
        IsChineseLocale() ? "“" + fileName + "”不是 WAV 文件，也不是文本。\n若是 32 位浮点原始数据，请选择字节顺序。"
                          : "\"" + fileName + "\" is neither a WAV file nor text.\n"
                                              "If it holds raw 32-bit floats, choose their byte order.";
    UseTemplate({0,
                  Tr("原始浮点数据", "Raw floats"),
                  FontFace(),
                  9,
                  WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                  0,
                  0,
                  230,
                  66,
                  {{IDC_FIR_ORDER_TEXT, "STATIC", text, kLabel | SS_NOPREFIX, 8, 8, 214, 28},
                   {IDC_FIR_LITTLE, "BUTTON", Tr("小端 (Intel)", "Little-endian"), kButton, 8, 44, 66, 14},
                   {IDC_FIR_BIG, "BUTTON", Tr("大端", "Big-endian"), kButton, 82, 44, 66, 14},
                   {IDCANCEL, "BUTTON", Tr("取消", "Cancel"), kButton, 172, 44, 50, 14}}},
                parent);
}

BOOL CFir_Byte_Order_Dlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if ((id == IDC_FIR_LITTLE || id == IDC_FIR_BIG) && HIWORD(wParam) == BN_CLICKED) {
        EndDialog(static_cast<int>(id));
        return TRUE;
    }
    return CWindow_Dlg::OnCommand(wParam, lParam);
}

