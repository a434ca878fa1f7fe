#include "Matrix_Wnd.h"

#include "Channel_Names.h"
#include "Editor_Text.h"
#include "Kestrel_Resources.h"
#include "NumEdit.h"

#include <algorithm>

namespace {

const Setting& OnSetting(int output, int input) {
    return *FindSetting("out" + std::to_string(output + 1) + ".mix.in" + std::to_string(input + 1) + ".on");
}

const Setting& GainSetting(int output, int input) {
    return *FindSetting("out" + std::to_string(output + 1) + ".mix.in" + std::to_string(input + 1) + ".gain");
}

UINT Cell(UINT first, int output, int input) { return first + static_cast<UINT>(output * kMaxChannels + input); }

}  // namespace

CMatrix_Wnd::CMatrix_Wnd(const DeviceData& data, CDevice_Settings& settings, CWnd* parent)
    : CEditor_Dlg(IDD_MATRIX, parent), m_data(data), m_settings(settings) {}

CMatrix_Wnd::~CMatrix_Wnd() {
    if (GetSafeHwnd()) DestroyWindow();
}

void CMatrix_Wnd::OnDestroy() {
    if (m_nObserver) m_settings.RemoveObserver(m_nObserver);
    m_nObserver = 0;
    CEditor_Dlg::OnDestroy();
}

void CMatrix_Wnd::ShowCaptions() {
    m_bChinese = IsChineseLocale();
    SetCaptions({{0, "矩阵", "Matrix"},
                 {IDC_MATRIX_HINT, "每个输出取哪些输入（勾选）及其增益 (dB)",
                  "Which inputs each output takes (ticked) and their gain (dB)"},
                 {IDCANCEL, "关闭", "Close"}});
    for (int c = 0; c < kMaxChannels; ++c) {
        const UINT k = static_cast<UINT>(c);
        SetDlgItemText(static_cast<int>(IDC_MATRIX_IN_FIRST + k), ShownChannelName(m_data, DirectionInput, c));
        SetDlgItemText(static_cast<int>(IDC_MATRIX_OUT_FIRST + k), ShownChannelName(m_data, DirectionOutput, c));
    }
}

void CMatrix_Wnd::FollowLanguage() {
    if (IsChineseLocale() != m_bChinese) ShowCaptions();
}

BOOL CMatrix_Wnd::OnInitDialog() {
    CEditor_Dlg::OnInitDialog();
    ShowCaptions();
    const int inputs = m_data.InputCount, outputs = m_data.OutputCount;
    for (int c = 0; c < kMaxChannels; ++c) {
        const UINT k = static_cast<UINT>(c);
        ShowItem(IDC_MATRIX_IN_FIRST + k, c < inputs);
        ShowItem(IDC_MATRIX_OUT_FIRST + k, c < outputs);
    }
    for (int out = 0; out < kMaxChannels; ++out) {
        for (int in = 0; in < kMaxChannels; ++in) {
            const bool shown = out < outputs && in < inputs;
            ShowItem(Cell(IDC_MATRIX_ON_FIRST, out, in), shown);
            ShowItem(Cell(IDC_MATRIX_GAIN_FIRST, out, in), shown);
            if (shown) ShowPoint(out, in);
        }
    }
    m_nObserver = m_settings.AddObserver([this](const SettingsChange& change) {
        for (const ParamChange& p : change.Params) {
            if (p.Param->Row->Scope == SettingScope::Matrix) ShowPoint(p.Param->C - 1, p.Param->B - 1);
        }
    });
    return TRUE;
}

void CMatrix_Wnd::ShowPoint(int output, int input) {
    auto* on = static_cast<CButton*>(GetDlgItem(static_cast<int>(Cell(IDC_MATRIX_ON_FIRST, output, input))));
    if (!on) return;  // the window is closing
    on->SetCheck(m_settings.Raw(OnSetting(output, input).Path.c_str()) ? BST_CHECKED : BST_UNCHECKED);
    const Setting& gain = GainSetting(output, input);
    SetDlgItemText(static_cast<int>(Cell(IDC_MATRIX_GAIN_FIRST, output, input)),
                   FormatShownValue(ReadNumber(gain, m_settings.Space(SettingSpace::Image)), gain.Row->Decimals));
}

int CMatrix_Wnd::PointOf(UINT id, UINT first) {
    return id >= first && id < first + kMaxChannels * kMaxChannels ? static_cast<int>(id - first) : -1;
}

BOOL CMatrix_Wnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (const int point = PointOf(id, IDC_MATRIX_ON_FIRST); point >= 0 && code == BN_CLICKED) {
        const int out = point / kMaxChannels, in = point % kMaxChannels;
        const bool on = static_cast<CButton*>(GetDlgItem(static_cast<int>(id)))->GetCheck() == BST_CHECKED;
        if (!m_settings.ChangeRaw(ChangeKind::Edit, OnSetting(out, in), on ? 1 : 0)) ShowPoint(out, in);
        return TRUE;
    }
    if (const int point = PointOf(id, IDC_MATRIX_GAIN_FIRST); point >= 0 && code == EN_KILLFOCUS) {
        CommitGain(point / kMaxChannels, point % kMaxChannels);
        return TRUE;
    }
    return CEditor_Dlg::OnCommand(wParam, lParam);
}

// A typed gain takes effect when its box loses the focus; text that is no gain
// the crosspoint can take brings its gain back.
void CMatrix_Wnd::CommitGain(int output, int input) {
    const Setting& gain = GainSetting(output, input);
    const std::string text = GetDlgItemText(static_cast<int>(Cell(IDC_MATRIX_GAIN_FIRST, output, input)));
    m_settings.Change(ChangeKind::Edit, [&](ProcessorSettings& s) {
        std::string error;
        return ValueFromText(gain, text, s.Image, error);
    });
    ShowPoint(output, input);
}

void CMatrix_Wnd::StepGain(int output, int input, int steps) {
    const Setting& gain = GainSetting(output, input);
    const std::int64_t raw = m_settings.Raw(gain.Path.c_str()) + steps;
    m_settings.ChangeRaw(ChangeKind::Edit, gain, std::clamp<std::int64_t>(raw, gain.Row->Min, gain.Row->Max));
}

BOOL CMatrix_Wnd::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_UP || pMsg->wParam == VK_DOWN)) {
        const CWnd* target = CWnd::FromHandle(pMsg->hwnd);
        if (const int point = target ? PointOf(static_cast<UINT>(target->GetDlgCtrlID()), IDC_MATRIX_GAIN_FIRST) : -1;
            point >= 0 && target->GetParent() == this) {
            const int step = (GetKeyState(VK_SHIFT) & 0x8000) ? 10 : 1;
            StepGain(point / kMaxChannels, point % kMaxChannels, pMsg->wParam == VK_UP ? step : -step);
            return TRUE;
        }
    }
    return CEditor_Dlg::PreTranslateMessage(pMsg);
}
