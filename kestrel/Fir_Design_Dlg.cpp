#include "Fir_Design_Dlg.h"

#include "DataConver.h"
#include "Editor_Text.h"
#include "FirEngine.h"
#include "platform/Controls.h"
#include "platform/TemplateStyles.h"

#include <algorithm>
#include <string>

namespace {

using namespace platform::template_style;

// What the engine takes, as the designer window limits it.
constexpr int kMinEdge = 20, kMaxEdge = 20000;
constexpr int kMinAttenuation = 21, kMaxAttenuation = 120;
constexpr int kFirstOrder = 256, kOrderStep = 32, kOrders = 9;

constexpr const char* kTypes[][2] = {{"低通", "Low-pass"}, {"高通", "High-pass"}, {"带通", "Band-pass"}, {"直通", "Pass-through"}};
// The designer's window list.
constexpr const char* kWindows[] = {"1: Rect",    "2: Kaiser",           "3: Sinc",           "4: Hanning",
                                    "5: Hamming", "6: Blackman",         "7: Blackman-Harris", "8: Blackman-Nuttal",
                                    "9: Nuttal",  "10: Kaiser-Bessel",   "11: Sine"};

constexpr int kLabelX = 8, kLabelW = 76, kFieldX = 88, kFieldW = 96, kPitch = 18;

platform::ControlTemplate Row(int row, const char* label) {
    return {IDC_STATIC, "STATIC", label, kLabel, kLabelX, 10 + row * kPitch, kLabelW, 10};
}

platform::ControlTemplate Field(int row, UINT id, const char* cls, DWORD style) {
    return {id, cls, "", style, kFieldX, 8 + row * kPitch, kFieldW, cls == std::string("EDIT") ? 13 : 120};
}

}  // namespace

CFir_Design_Dlg::CFir_Design_Dlg(const FirParamRecord& record, CWnd* parent) : m_record(record) {
    m_nLow = std::clamp<int>(record.LowFreq, kMinEdge, kMaxEdge);
    m_nHigh = std::clamp<int>(record.HighFreq, kMinEdge, kMaxEdge);
    m_nAttenuation = std::clamp<int>(record.Attenuation, kMinAttenuation, kMaxAttenuation);
    UseTemplate({0,
                  Tr("FIR 设计", "FIR design"),
                  FontFace(),
                  9,
                  WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                  0,
                  0,
                  192,
                  140,
                  {Row(0, Tr("类型", "Type")),
                   Field(0, IDC_FIR_TYPE, "COMBOBOX", kList),
                   Row(1, Tr("抽头数", "Taps")),
                   Field(1, IDC_FIR_TAPS, "COMBOBOX", kList),
                   Row(2, Tr("下限频率 Hz", "Low edge Hz")),
                   Field(2, IDC_FIR_LOW, "EDIT", kEdit),
                   Row(3, Tr("上限频率 Hz", "High edge Hz")),
                   Field(3, IDC_FIR_HIGH, "EDIT", kEdit),
                   Row(4, Tr("窗函数", "Window")),
                   Field(4, IDC_FIR_WINDOW, "COMBOBOX", kList),
                   Row(5, Tr("衰减 dB (Kaiser)", "Attenuation dB")),
                   Field(5, IDC_FIR_ATTENUATION, "EDIT", kEdit),
                   {IDOK, "BUTTON", Tr("设计", "Design"), kButton | BS_DEFPUSHBUTTON, 40, 118, 50, 14},
                   {IDCANCEL, "BUTTON", Tr("取消", "Cancel"), kButton, 102, 118, 50, 14}}},
                parent);
}

const char* CFir_Design_Dlg::WindowLabel(int window) {
    return window >= WindowRect && window <= WindowSine ? kWindows[window - WindowRect] : "";
}

BOOL CFir_Design_Dlg::OnInitDialog() {
    CWindow_Dlg::OnInitDialog();
    for (const auto& type : kTypes) List(IDC_FIR_TYPE)->AddString(Tr(type[0], type[1]));
    List(IDC_FIR_TYPE)->SetCurSel(std::clamp<int>(m_record.Type, LowPass, PassThrough) - LowPass);
    for (int k = 0; k < kOrders; ++k) List(IDC_FIR_TAPS)->AddString(std::to_string(kFirstOrder + k * kOrderStep));
    List(IDC_FIR_TAPS)->SetCurSel(OrderIndex(m_record.Order));
    for (const char* window : kWindows) List(IDC_FIR_WINDOW)->AddString(window);
    List(IDC_FIR_WINDOW)->SetCurSel(std::clamp<int>(m_record.Window, WindowRect, WindowSine) - WindowRect);
    return TRUE;
}

// The edges and the attenuation with the standard range messages; the lists always
// hold a choice.
void CFir_Design_Dlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_FIR_LOW, m_nLow);
    DDV_MinMaxInt(pDX, m_nLow, kMinEdge, kMaxEdge);
    DDX_Text(pDX, IDC_FIR_HIGH, m_nHigh);
    DDV_MinMaxInt(pDX, m_nHigh, kMinEdge, kMaxEdge);
    DDX_Text(pDX, IDC_FIR_ATTENUATION, m_nAttenuation);
    DDV_MinMaxInt(pDX, m_nAttenuation, kMinAttenuation, kMaxAttenuation);
    if (!pDX->m_bSaveAndValidate) return;
    m_record.Type = static_cast<std::uint16_t>(LowPass + List(IDC_FIR_TYPE)->GetCurSel());
    m_record.Order = static_cast<std::uint16_t>(kFirstOrder + kOrderStep * List(IDC_FIR_TAPS)->GetCurSel());
    m_record.Window = static_cast<std::uint16_t>(WindowRect + List(IDC_FIR_WINDOW)->GetCurSel());
    m_record.LowFreq = static_cast<std::uint16_t>(m_nLow);
    m_record.HighFreq = static_cast<std::uint16_t>(m_nHigh);
    m_record.Attenuation = static_cast<std::uint8_t>(m_nAttenuation);
}
