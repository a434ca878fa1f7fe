#include "Program_Dlg.h"

#include "Editor_Text.h"
#include "Kestrel_Resources.h"

namespace {

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

CProgram_Dlg::CProgram_Dlg(const DeviceData& data, Loader load, CWnd* parent)
    : CEditor_Dlg(IDD_PROGRAM, parent), m_data(data), m_load(std::move(load)) {}

BOOL CProgram_Dlg::OnInitDialog() {
    CEditor_Dlg::OnInitDialog();
    SetCaptions({{0, "预设", "Presets"},
                 {IDC_PRESET_LIST_LABEL, "已存预设", "Saved presets"},
                 {IDC_PRESET_NAME_LABEL, "预设名称", "Preset name"},
                 {IDC_PRESET_SAVE, "保存", "Save"},
                 {IDC_PRESET_LOAD, "调用", "Load"},
                 {IDCANCEL, "关闭", "Close"}});
    FillList({});
    return TRUE;
}

BOOL CProgram_Dlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == IDC_PRESET_SAVE && code == BN_CLICKED) {
        OnSave();
        return TRUE;
    }
    if (id == IDC_PRESET_LOAD && code == BN_CLICKED) {
        OnLoad();
        return TRUE;
    }
    if (id == IDC_PRESET_LIST && code == CBN_SELCHANGE) {
        OnListChanged();
        return TRUE;
    }
    return CEditor_Dlg::OnCommand(wParam, lParam);
}

void CProgram_Dlg::FillList(const std::string& selected) {
    CComboBox* list = List(IDC_PRESET_LIST);
    list->ResetContent();
    for (const std::string& name : ListPresets()) list->AddString(name);
    list->SetCurSel(selected.empty() ? -1 : list->FindStringExact(-1, selected));
}

void CProgram_Dlg::OnListChanged() {
    CComboBox* list = List(IDC_PRESET_LIST);
    if (list->GetCurSel() >= 0) SetDlgItemText(IDC_PRESET_NAME, list->GetLBText(list->GetCurSel()));
}

void CProgram_Dlg::OnSave() {
    const std::string name = Trimmed(GetDlgItemText(IDC_PRESET_NAME));
    if (!IsSafePresetName(name)) {
        Tell("预设名称无效：请用 1 到 64 个字节，不含 / \\ < > : \" | ? * 和控制字符，不以点开头。",
             "Invalid preset name: use 1 to 64 bytes without / \\ < > : \" | ? * or control characters, "
             "not starting with a dot.");
        return;
    }
    if (PresetExists(name) &&
        MessageBox(Tr("预设已存在，要覆盖吗？", "This preset exists. Replace it?"), Tr("预设", "Presets"),
                   MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return;
    }
    if (SavePreset(name, m_data) != PresetResult::Ok) {
        Tell("无法保存预设。", "Cannot save the preset.");
        return;
    }
    FillList(name);
}

void CProgram_Dlg::OnLoad() {
    CComboBox* list = List(IDC_PRESET_LIST);
    if (list->GetCurSel() < 0) {
        Tell("请先选择一个预设。", "Choose a preset first.");
        return;
    }
    if (m_load(list->GetLBText(list->GetCurSel())) != PresetResult::Ok) {
        Tell("无法调用预设：文件缺失或已损坏。", "Cannot load the preset: the file is missing or damaged.");
    }
}

void CProgram_Dlg::Tell(const char* chinese, const char* english) {
    MessageBox(Tr(chinese, english), Tr("预设", "Presets"), MB_OK | MB_ICONWARNING);
}
