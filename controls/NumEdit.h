// CNumEdit: a single-line edit holding an integer raw value in a range, shown in
// display units (integer, hundredths, linear or ratio conversion with decimals and a
// suffix). Only digits, '-' and '.' can be typed; Up/Down and the wheel step the raw
// value; typed text is committed (clamped) when the focus leaves. The parent hears of
// changes through a sent WM_NUMEDIT_CHANGED and reads them with GetValue.
#pragma once

#include "platform/Controls.h"

#include <cstdint>
#include <string>

class CBitmapSlider;

// A value in display units as the edits show it: fixed, with 1 to 3 decimals as
// asked and none for any other count.
std::string FormatShownValue(double value, int decimals);

class CNumEdit : public CEdit {
public:
    enum {
        NUMTYPE_INT = 0,         // v, "%d"
        NUMTYPE_CENTI = 1,       // v / 100, two decimals
        NUMTYPE_LINEAR = 2,      // v * scale - offset, decimals, suffix
        NUMTYPE_LINEAR_INT = 3,  // trunc(v * scale - offset), "%d"
        NUMTYPE_RATIO = 4,       // v * scale / divisor (the offset), decimals, suffix
    };

    CNumEdit() = default;

    void SetType(int type, const std::string& suffix);
    int GetType() const { return m_nType; }
    // Sets the value to min without showing it.
    void SetRange(int min, int max, int decimals);
    void SetScale(double scale) { m_dScale = scale; }
    void SetOffset(double offset) { m_dOffset = offset; }
    // Values outside the range are ignored.
    void SetValue(int value);
    // Reads text the user changed since the last read first.
    int GetValue();
    BOOL GetModified() const { return m_bModified; }
    void SetModified(BOOL modified) { m_bModified = modified; }
    void SetBuddy(CBitmapSlider* buddy) { m_pBuddy = buddy; }

    // Shows the value, keeps the buddy slider at it.
    virtual void Redisplay();

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    void OnChar(UINT ch, UINT repeat, UINT flags) override;
    void OnKeyDown(UINT ch, UINT repeat, UINT flags) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void OnKillFocus(CWnd* newWnd) override;
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    std::string FormatValue() const;
    int CommittedValue(const std::string& text) const;
    int LiveValue(const std::string& text) const;
    double Shown(double raw) const;
    bool ShownInRange(double shown) const;
    double ClampShown(double shown) const;
    int ClampRaw(double raw) const;
    void Step(int delta);
    void NotifyChanged();

    CBitmapSlider* m_pBuddy = nullptr;
    int m_nValue = 0;
    int m_nType = NUMTYPE_LINEAR_INT;
    int m_nMax = 0;
    int m_nMin = 0;
    int m_nDecimals = 1;
    BOOL m_bModified = FALSE;
    double m_dScale = 0.0;
    double m_dOffset = 0.0;
    std::string m_strSuffix;
    std::int16_t m_nWheelDelta = 0;
};
