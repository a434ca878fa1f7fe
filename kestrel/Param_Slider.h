// CParam_Slider: the fader beside a parameter's number box, in the editor's skin. Its
// position maps to the parameter's raw value: in equal steps of the raw value, or, for
// a frequency or a time that cannot be zero, in equal ratios (a logarithmic scale), so
// 20 Hz to 200 Hz takes as much travel as 2 kHz to 20 kHz.
//
// Beyond the bitmap slider's own behaviour: Left and Right step like Down and Up, and
// a click on the track that is released before the move timer reports still reports
// the move on release, so the parameter never lags behind the knob.
#pragma once

#include "BitmapSlider.h"
#include "core/Settings_Table.h"

#include <cstdint>

class CParam_Slider : public CBitmapSlider {
public:
    enum class Length { Wide, Narrow };
    static constexpr int kHeight = 18;
    static int Width(Length length);

    explicit CParam_Slider(const SettingRow& row);
    // A slider of the skin's size with its top-left corner at topLeft.
    BOOL CreateSlider(CWnd* parent, CPoint topLeft, Length length, UINT id);
    bool IsLogarithmic() const { return m_bLog; }
    // The position that shows raw, and the raw value a position stands for.
    int PosOf(std::int64_t raw) const;
    std::int64_t RawOf(int pos) const;

protected:
    void OnKeyDown(UINT ch, UINT repeat, UINT flags) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    const SettingRow& m_row;
    bool m_bLog;
    int m_nPressPos = 0;
};
