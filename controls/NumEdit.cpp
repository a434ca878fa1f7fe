#include "NumEdit.h"

#include "BitmapSlider.h"
#include "ControlMessages.h"
#include "ParentArea.h"
#include "Truncate.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <locale>
#include <sstream>

namespace {

// The live read of the integer type only takes values of the audio band.
constexpr double kLiveIntLow = 20;
constexpr double kLiveIntHigh = 22000;

// Numbers are read and written in the C locale whatever the process locale says.
template <typename T>
T LeadingNumber(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    T value{};
    in >> value;  // overflow gives the type's extreme; no number at all gives 0
    return value;
}

// The leading decimal integer of the text, 0 when there is none.
double IntegerOf(const std::string& text) { return static_cast<double>(LeadingNumber<long long>(text)); }

// The leading decimal number of the text, 0.0 when there is none.
double NumberOf(const std::string& text) { return LeadingNumber<double>(text); }

std::string Fixed(double value, int decimals) {
    char buffer[400];  // room for the largest double in fixed notation
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

std::string FormatShownValue(double value, int decimals) {
    return Fixed(value, decimals >= 1 && decimals <= 3 ? decimals : 0);
}

// ---- Value and range ----

void CNumEdit::SetType(int type, const std::string& suffix) {
    assert(type >= NUMTYPE_INT && type <= NUMTYPE_RATIO && "unknown value type");
    m_nType = type;
    m_strSuffix = suffix;
    Redisplay();
}

void CNumEdit::SetRange(int min, int max, int decimals) {
    m_nMin = min;
    m_nMax = max;
    m_nDecimals = decimals;
    m_nValue = min;
}

void CNumEdit::SetValue(int value) {
    if (value < m_nMin || value > m_nMax) return;
    m_nValue = value;
    Redisplay();
}

int CNumEdit::GetValue() {
    if (m_bModified) {
        m_nValue = LiveValue(GetWindowText());
        m_bModified = FALSE;
    }
    return m_nValue;
}

void CNumEdit::Redisplay() {
    SetWindowText(FormatValue());
    if (m_pBuddy && m_pBuddy->GetPos() != m_nValue) m_pBuddy->SetPos(m_nValue);
    InvalidateParentArea(this, FALSE);
}

// ---- Conversions ----

// Types 2 and 4: the raw value in display units.
double CNumEdit::Shown(double raw) const {
    return m_nType == NUMTYPE_RATIO ? raw * m_dScale / m_dOffset : raw * m_dScale - m_dOffset;
}

bool CNumEdit::ShownInRange(double shown) const { return ClampShown(shown) == shown; }

double CNumEdit::ClampShown(double shown) const {
    const double a = Shown(m_nMin);
    const double b = Shown(m_nMax);
    return std::clamp(shown, std::min(a, b), std::max(a, b));
}

// Every conversion lands inside the range, also where rounding of the scale would
// truncate a value just below min.
int CNumEdit::ClampRaw(double raw) const { return TruncClamp(raw, m_nMin, m_nMax); }

std::string CNumEdit::FormatValue() const {
    switch (m_nType) {
    case NUMTYPE_CENTI: return Fixed(m_nValue / 100.0, 2);
    case NUMTYPE_LINEAR_INT: return std::to_string(TruncClamp(m_nValue * m_dScale - m_dOffset));
    case NUMTYPE_LINEAR:
    case NUMTYPE_RATIO:
        assert(m_nValue >= m_nMin && m_nValue <= m_nMax && "value outside the range");
        return FormatShownValue(Shown(m_nValue), m_nDecimals) + m_strSuffix;
    default:
        assert(m_nValue >= m_nMin && m_nValue <= m_nMax && "value outside the range");
        return std::to_string(m_nValue);
    }
}

// The raw value typed text stands for when the focus leaves: clamped into the range.
int CNumEdit::CommittedValue(const std::string& text) const {
    switch (m_nType) {
    case NUMTYPE_CENTI: return ClampRaw(NumberOf(text) * 100.0);
    case NUMTYPE_LINEAR: return ClampRaw((ClampShown(NumberOf(text)) + m_dOffset) / m_dScale);
    case NUMTYPE_LINEAR_INT: return ClampRaw((IntegerOf(text) + m_dOffset) * 10 / (m_dScale * 10));
    case NUMTYPE_RATIO: return ClampRaw(ClampShown(NumberOf(text)) * m_dOffset / m_dScale);
    default: return ClampRaw(IntegerOf(text));
    }
}

// The raw value GetValue reads from text being typed: out-of-range text of the integer,
// linear and ratio types leaves the value as it was.
int CNumEdit::LiveValue(const std::string& text) const {
    switch (m_nType) {
    case NUMTYPE_CENTI:
    case NUMTYPE_LINEAR_INT: return CommittedValue(text);
    case NUMTYPE_LINEAR: {
        const double shown = NumberOf(text);
        return ShownInRange(shown) ? ClampRaw((shown + m_dOffset) * 10 / (m_dScale * 10)) : m_nValue;
    }
    case NUMTYPE_RATIO: {
        const double shown = NumberOf(text);
        return ShownInRange(shown) ? ClampRaw(shown * m_dOffset / m_dScale) : m_nValue;
    }
    default: {
        const double typed = IntegerOf(text);
        return typed >= kLiveIntLow && typed <= kLiveIntHigh ? ClampRaw(typed) : m_nValue;
    }
    }
}

// ---- Notifications ----

void CNumEdit::NotifyChanged() {
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_NUMEDIT_CHANGED, 0, GetDlgCtrlID());
}

BOOL CNumEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message != WM_COMMAND) return CEdit::OnChildNotify(message, wParam, lParam, pResult);
    switch (HIWORD(wParam)) {
    case EN_CHANGE:
        if (GetModify()) m_bModified = TRUE;
        InvalidateParentArea(this, FALSE);
        return FALSE;  // the parent hears of the change as well
    case EN_SETFOCUS:
        InvalidateParentArea(this, TRUE);
        // A read-only edit shows no caret; an editable one offers its whole text.
        if (!(GetStyle() & ES_READONLY)) SetSel(0, -1);
        *pResult = 0;
        return TRUE;
    default: return FALSE;
    }
}

// ---- Input ----

void CNumEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
    if (ch == VK_RETURN) {
        // Enter does not commit: it leaves the caret at the start.
        SetFocus();
        SetSel(0, 0);
        return;
    }
    // Characters arrive as Unicode code units, so anything beyond ASCII (DBCS lead
    // bytes included) falls to the filter.
    const bool accepted = (ch >= '0' && ch <= '9') || ch == '-' || ch == '.' || ch == VK_BACK || ch == VK_TAB;
    if (accepted) CEdit::OnChar(ch, repeat, flags);
}

void CNumEdit::Step(int delta) {
    const long long next = static_cast<long long>(m_nValue) + delta;
    if (next > m_nMax || next < m_nMin) {
        m_nValue = next > m_nMax ? m_nMax : m_nMin;
        return;
    }
    m_nValue = static_cast<int>(next);
    Redisplay();
    NotifyChanged();
}

void CNumEdit::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    if ((GetStyle() & ES_READONLY) && GetKeyState(VK_SHIFT) < 0) return;
    if (GetKeyState(VK_CONTROL) >= 0) {
        switch (ch) {
        case VK_LEFT:
        case VK_RIGHT:
            if (CWnd* parent = GetParent()) parent->PostMessage(WM_NUMEDIT_ARROW, GetDlgCtrlID(), ch);
            break;
        case VK_UP: Step(1); break;
        case VK_DOWN: Step(-1); break;
        default: break;
        }
    }
    CEdit::OnKeyDown(ch, repeat, flags);
}

BOOL CNumEdit::OnMouseWheel(UINT, short delta, CPoint) {
    m_nWheelDelta = static_cast<std::int16_t>(std::clamp(m_nWheelDelta + delta, -WHEEL_DELTA, WHEEL_DELTA));
    if (m_nWheelDelta == WHEEL_DELTA || m_nWheelDelta == -WHEEL_DELTA) {
        const int step = m_nWheelDelta > 0 ? 1 : -1;
        m_nWheelDelta = 0;
        SetValue(m_nValue + step);
    }
    NotifyChanged();
    return TRUE;
}

void CNumEdit::OnKillFocus(CWnd* newWnd) {
    CEdit::OnKillFocus(newWnd);
    if (m_bModified) {
        m_nValue = CommittedValue(GetWindowText());
        Redisplay();
        NotifyChanged();
    }
    InvalidateParentArea(this, TRUE);
}

void CNumEdit::OnLButtonDown(UINT flags, CPoint point) {
    SetFocus();
    NotifyChanged();
    InvalidateParentArea(this, TRUE);
    CEdit::OnLButtonDown(flags, point);
}
