#include "Channel_Strip.h"

#include "Editor_Text.h"
#include "Kestrel_Resources.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr int kMargin = 6;
constexpr int kLineTop = 118;
constexpr int kLineHeight = 22;
constexpr int kOpenWidth = 26;  // the button that opens the channel's window

// A gain typed as dB ("-3.5"); nothing for text that is no number.
bool ParseDecibels(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && std::isfinite(value);
}

}  // namespace

BOOL CChannel_Strip::CreateStrip(CWnd* parent, CPoint at, UINT id) {
    Create("KestrelStrip", "", kChild, CRect(at, CSize(kWidth, kHeight)), parent, id);
    const int inner = kWidth - 2 * kMargin;
    m_name.Create("", kChild | SS_CENTER, CRect(kMargin + kOpenWidth, 4, kWidth - kMargin - kOpenWidth, 22), this,
                  IDC_STRIP_NAME);
    m_open.Create("...", kChild | WS_TABSTOP | BS_PUSHBUTTON,
                  CRect(kWidth - kMargin - kOpenWidth + 2, 3, kWidth - kMargin, 23), this, IDC_STRIP_OPEN);
    m_gainLabel.Create(Tr("增益 (dB)", "Gain (dB)"), kChild | SS_CENTER, CRect(kMargin, 24, kWidth - kMargin, 40),
                       this, IDC_STRIP_GAIN_LABEL);
    m_gain.Create(kChild | WS_TABSTOP | WS_BORDER | ES_CENTER, CRect(kMargin + 20, 42, kWidth - kMargin - 20, 64),
                  this, IDC_STRIP_GAIN);
    const int middle = kWidth / 2;
    m_mute.Create(Tr("静音", "Mute"), kChild | WS_TABSTOP | BS_AUTOCHECKBOX, CRect(kMargin, 70, middle, 90), this,
                  IDC_STRIP_MUTE);
    m_phase.Create(Tr("反相", "Phase"), kChild | WS_TABSTOP | BS_AUTOCHECKBOX, CRect(middle, 70, kWidth - kMargin, 90),
                   this, IDC_STRIP_PHASE);
    m_eqBypass.Create(Tr("EQ 旁通", "EQ bypass"), kChild | WS_TABSTOP | BS_AUTOCHECKBOX,
                      CRect(kMargin, 92, kWidth - kMargin, 112), this, IDC_STRIP_EQ_BYPASS);
    for (int k = 0; k < kMaxLines; ++k) {
        const int top = kLineTop + k * kLineHeight;
        m_lines[k].Create("", kChild | SS_LEFT, CRect(CPoint(kMargin, top), CSize(inner, kLineHeight - 2)), this,
                          IDC_STRIP_LINE_FIRST + static_cast<UINT>(k));
    }
    return TRUE;
}

void CChannel_Strip::ShowChannel(const std::string& name, const ChannelCore& core, bool eqBypass,
                                 const std::vector<std::string>& lines) {
    m_name.SetWindowText(name);
    m_gainLabel.SetWindowText(Tr("增益 (dB)", "Gain (dB)"));
    m_mute.SetWindowText(Tr("静音", "Mute"));
    m_phase.SetWindowText(Tr("反相", "Phase"));
    m_eqBypass.SetWindowText(Tr("EQ 旁通", "EQ bypass"));
    m_nGain = core.Gain;
    ShowGain();
    m_mute.SetCheck(core.Mute ? BST_CHECKED : BST_UNCHECKED);
    m_phase.SetCheck(core.Phase ? BST_CHECKED : BST_UNCHECKED);
    m_eqBypass.SetCheck(eqBypass ? BST_CHECKED : BST_UNCHECKED);
    for (int k = 0; k < kMaxLines; ++k) {
        const bool used = k < static_cast<int>(lines.size());
        m_lines[k].SetWindowText(used ? lines[k] : std::string());
        m_lines[k].ShowWindow(used ? SW_SHOW : SW_HIDE);
    }
}

void CChannel_Strip::ShowGain() {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", m_nGain / 10.0);
    m_gain.SetWindowText(text);
}

BOOL CChannel_Strip::OnCommand(WPARAM wParam, LPARAM) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == IDC_STRIP_GAIN && code == EN_KILLFOCUS) CommitGain();
    else if (id == IDC_STRIP_MUTE && code == BN_CLICKED) Notify(STRIPN_MUTE);
    else if (id == IDC_STRIP_PHASE && code == BN_CLICKED) Notify(STRIPN_PHASE);
    else if (id == IDC_STRIP_OPEN && code == BN_CLICKED) Notify(STRIPN_OPEN);
    else if (id == IDC_STRIP_EQ_BYPASS && code == BN_CLICKED) Notify(STRIPN_EQ_BYPASS);
    else return FALSE;
    return TRUE;
}

// A typed gain takes effect when the edit loses the focus: kept within the
// channel's range, or the previous gain shown again when the text is no number.
void CChannel_Strip::CommitGain() {
    double decibels = 0.0;
    if (!ParseDecibels(m_gain.GetWindowText(), decibels)) {
        ShowGain();
        return;
    }
    const double tenths = std::clamp(decibels * 10.0, double{kMinGain}, double{kMaxGain});
    const int gain = static_cast<int>(std::lround(tenths));
    const bool changed = gain != m_nGain;
    m_nGain = gain;
    ShowGain();
    if (changed) Notify(STRIPN_GAIN);
}

void CChannel_Strip::OnLButtonDblClk(UINT, CPoint) { Notify(STRIPN_OPEN); }

void CChannel_Strip::Notify(UINT code) {
    if (CWnd* parent = GetParent()) {
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), static_cast<int>(code)),
                            reinterpret_cast<LPARAM>(m_hWnd));
    }
}
