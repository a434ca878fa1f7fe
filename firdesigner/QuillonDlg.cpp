#include "QuillonDlg.h"

#include "AboutDlg.h"
#include "DataConver.h"
#include "FirEngine.h"
#include "platform/App.h"
#include "platform/Controls.h"
#include "platform/Menu.h"
#include "platform/WindowDC.h"
#include "quillon/QuillonResources.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The design state of the window.
int g_nFilterType = LowPass;
int g_nWindowIndex = 0;
int g_nTaps = 512;

constexpr double kSampleRate = 48000.0;
constexpr int kTapsItemCount = 9;

// A level the chart can draw: −∞ dB (a zero magnitude) becomes a point far below
// the plot, where the clip cuts it.
float ChartLevel(double db) { return static_cast<float>(std::max(db, -1000.0)); }

bool IsKaiserWindow(int windowType) { return windowType == 2 || windowType == 3 || windowType == 11; }

}  // namespace

int CurrentFilterType() { return g_nFilterType; }

CQuillonDlg::CQuillonDlg(CWnd* parent) : CDialog(IDD_QUILLON_DIALOG, parent) {
    m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(IDR_MAINFRAME) : LoadIconResource(IDR_MAINFRAME);
}

std::array<CQuillonDlg::EditField, 3> CQuillonDlg::EditFields() {
    return {{{IDC_UPPER_EDGE, &m_nUpperEdge, &m_nValidUpperEdge, 20, 20000},
             {IDC_LOWER_EDGE, &m_nLowerEdge, &m_nValidLowerEdge, 20, 20000},
             {IDC_WINDOW_PARAM, &m_nWindowParam, &m_nValidWindowParam, 21, 120}}};
}

void CQuillonDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    for (const EditField& field : EditFields()) ExchangeEdit(pDX, field);
}

// A disabled edit is neither read nor checked: its value plays no part in the design,
// and a bad text left in it must not stop the reading of the others.
void CQuillonDlg::ExchangeEdit(CDataExchange* pDX, const EditField& field) {
    if (pDX->m_bSaveAndValidate && !GetDlgItem(static_cast<int>(field.id))->IsWindowEnabled()) return;
    DDX_Text(pDX, static_cast<int>(field.id), *field.value);
    DDV_MinMaxInt(pDX, *field.value, field.minVal, field.maxVal);
    *field.lastValid = *field.value;
}

// An edit being disabled goes back to its last valid value, so it never shows (or
// brings back when enabled again) a text that was refused.
void CQuillonDlg::EnableEdit(UINT id, BOOL enable) {
    CWnd* edit = GetDlgItem(static_cast<int>(id));
    if (!enable && edit->IsWindowEnabled()) {
        for (const EditField& field : EditFields()) {
            if (field.id != id) continue;
            *field.value = *field.lastValid;
            edit->SetWindowText(std::to_string(*field.value));
        }
    }
    edit->EnableWindow(enable);
}

BOOL CQuillonDlg::OnInitDialog() {
    m_chart.SubclassDlgItem(IDC_FIR_MAP, this);
    CDialog::OnInitDialog();

    if (CMenu* systemMenu = GetSystemMenu(FALSE)) {
        const std::string about = platform::LoadResourceString(IDS_ABOUTBOX);
        if (!about.empty()) {
            systemMenu->AppendMenu(MF_SEPARATOR);
            systemMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, about);
        }
    }
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    m_chart.InitChart();
    g_nFilterType = LowPass;
    g_nWindowIndex = 0;
    g_nTaps = 512;
    static_cast<CComboBox*>(GetDlgItem(IDC_WINDOW_TYPE))->SetCurSel(0);
    static_cast<CComboBox*>(GetDlgItem(IDC_TAP_COUNT))->SetCurSel(kTapsItemCount - 1);
    RunDesign();
    EnableEdit(IDC_WINDOW_PARAM, FALSE);
    EnableEdit(IDC_UPPER_EDGE, FALSE);
    return TRUE;
}

void CQuillonDlg::RunDesign() {
    std::fill(std::begin(CoefficientBuffer), std::end(CoefficientBuffer), 0.0);
    DesignFir(g_nTaps, static_cast<FilterType>(g_nFilterType), m_nLowerEdge, m_nUpperEdge, g_nWindowIndex + 1, m_nWindowParam,
              CoefficientBuffer, kSampleRate);
    double levels[kCurvePointCount];
    EvalResponseGrid(CoefficientBuffer, FrequencyGrid.data(), kCurvePointCount, levels);
    for (int i = 0; i < kCurvePointCount; ++i) {
        CurvePoints[i].Y = DbToYF(ChartLevel(levels[i]), m_chart.PlotHeight()) + 10.0f;
    }
    m_chart.DrawPlot();
    WriteCoefficients();
}

// Tells the user once when the file cannot be written, and again only after a
// write has succeeded in between.
void CQuillonDlg::WriteCoefficients() {
    if (WriteCoefficientFile(CoefficientBuffer)) {
        m_bFileFailing = false;
        return;
    }
    if (m_bFileFailing) return;
    m_bFileFailing = true;
    MessageBox("无法写入系数文件“fir-b.txt”，当前的滤波器系数没有保存。", "Quillon", MB_ICONWARNING);
}

BOOL CQuillonDlg::PreTranslateMessage(MSG* pMsg) {
    // Enter and Esc never close the window: the dialog takes the focus instead, so an
    // edit being typed in is committed.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        SetFocus();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

BOOL CQuillonDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_LOW_PASS: SelectFilterType(LowPass, TRUE, FALSE); return TRUE;
        case IDC_HIGH_PASS: SelectFilterType(HighPass, TRUE, FALSE); return TRUE;
        case IDC_BAND_PASS: SelectFilterType(BandPass, TRUE, TRUE); return TRUE;
        case IDC_PASS_THROUGH: SelectFilterType(PassThrough, FALSE, FALSE); return TRUE;
        default: break;
        }
    }
    if (code == EN_KILLFOCUS && (id == IDC_LOWER_EDGE || id == IDC_UPPER_EDGE || id == IDC_WINDOW_PARAM)) {
        OnEdgeEditLeft();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && id == IDC_WINDOW_TYPE) {
        OnWindowTypeChanged();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && id == IDC_TAP_COUNT) {
        OnTapCountChanged();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Reads the edits and redesigns. Putting the focus back into an edit that failed its
// check takes it from the edit being entered, which must not read (and complain) again.
void CQuillonDlg::OnEdgeEditLeft() {
    if (m_bReadingEdits) return;
    m_bReadingEdits = true;
    UpdateData(TRUE);
    m_bReadingEdits = false;
    RunDesign();
}

void CQuillonDlg::SelectFilterType(int type, BOOL lowerEdge, BOOL upperEdge) {
    g_nFilterType = type;
    EnableEdit(IDC_LOWER_EDGE, lowerEdge);
    EnableEdit(IDC_UPPER_EDGE, upperEdge);
    RunDesign();
}

void CQuillonDlg::OnWindowTypeChanged() {
    g_nWindowIndex = static_cast<CComboBox*>(GetDlgItem(IDC_WINDOW_TYPE))->GetCurSel();
    EnableEdit(IDC_WINDOW_PARAM, IsKaiserWindow(g_nWindowIndex + 1));
    RunDesign();
}

void CQuillonDlg::OnTapCountChanged() {
    auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_TAP_COUNT));
    g_nTaps = std::atoi(list->GetLBText(list->GetCurSel()).c_str());
    char text[32];
    std::snprintf(text, sizeof text, "阶数：%d", g_nTaps);
    SetDlgItemText(IDC_TAP_LABEL, text);
    RunDesign();
}

void CQuillonDlg::OnSysCommand(UINT id, LPARAM lParam) {
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about(this);
        about.DoModal();
        return;
    }
    CDialog::OnSysCommand(id, lParam);
}

void CQuillonDlg::OnPaint() {
    if (IsIconic()) PaintMinimisedIcon(this, m_hIcon);
    else CDialog::OnPaint();
}

HICON CQuillonDlg::OnQueryDragIcon() { return m_hIcon; }
