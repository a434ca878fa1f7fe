#include "Fir_Set_Dlg.h"

#include "Editor_Text.h"
#include "core/Named_Store.h"
#include "platform/Controls.h"
#include "platform/TemplateStyles.h"

#include <algorithm>

using namespace platform::template_style;

CFir_Set_Dlg::CFir_Set_Dlg(Purpose purpose, std::vector<std::string> names, CWnd* parent)
    : m_purpose(purpose), m_names(std::move(names)) {
    const bool save = purpose == Purpose::Save;
    UseTemplate({0,
                 save ? Tr("保存 FIR 数据", "Save FIR data") : Tr("调用 FIR 数据", "Load FIR data"),
                 FontFace(),
                 9,
                 WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                 0,
                 0,
                 200,
                 76,
                 {{IDC_STATIC, "STATIC", Tr("已存数据", "Saved sets"), kLabel, 8, 10, 56, 10},
                  {IDC_FIR_SETS, "COMBOBOX", "", kList, 66, 8, 126, 120},
                  {IDC_STATIC, "STATIC", Tr("名称", "Name"), kLabel, 8, 30, 56, 10},
                  {IDC_FIR_SET_NAME, "EDIT", "", kEdit, 66, 28, 126, 13},
                  {IDOK, "BUTTON", save ? Tr("保存", "Save") : Tr("调用", "Load"), kButton, 76, 54, 54, 14},
                  {IDCANCEL, "BUTTON", Tr("取消", "Cancel"), kButton, 138, 54, 54, 14}}},
                parent);
}

BOOL CFir_Set_Dlg::OnInitDialog() {
    CWindow_Dlg::OnInitDialog();
    auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_FIR_SETS));
    for (const std::string& name : m_names) list->AddString(name);
    return TRUE;
}

BOOL CFir_Set_Dlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_FIR_SETS && HIWORD(wParam) == CBN_SELCHANGE) {
        const int at = static_cast<CComboBox*>(GetDlgItem(IDC_FIR_SETS))->GetCurSel();
        if (at >= 0) SetDlgItemText(IDC_FIR_SET_NAME, m_names[static_cast<std::size_t>(at)]);
        return TRUE;
    }
    return CWindow_Dlg::OnCommand(wParam, lParam);
}

void CFir_Set_Dlg::OnOK() {
    std::string name = GetDlgItemText(IDC_FIR_SET_NAME);
    const std::size_t first = name.find_first_not_of(' ');
    name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(' ') - first + 1);
    const char* problem = nullptr;
    if (!Is_Safe_File_Name(name)) {
        problem = Tr("名称无效：请用 1 到 64 个字节，不含 / \\ < > : \" | ? * 和控制字符，不以点开头。",
                     "Invalid name: use 1 to 64 bytes without / \\ < > : \" | ? * or control characters, "
                     "not starting with a dot.");
    } else if (m_purpose == Purpose::Load && std::ranges::find(m_names, name) == m_names.end()) {
        problem = Tr("没有这个名称的 FIR 数据。", "No FIR data set has this name.");
    }
    if (problem) {
        MessageBox(problem, GetWindowText(), MB_OK | MB_ICONWARNING);
        GetDlgItem(IDC_FIR_SET_NAME)->SetFocus();
        return;
    }
    m_strName = name;
    EndDialog(IDOK);
}
