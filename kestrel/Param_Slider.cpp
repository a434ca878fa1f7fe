/*
 * Maps a parameter's raw value to a slider position and back, and builds the slider in the
 * editor's skin. The scale is linear, one position per raw unit, or logarithmic over kLogSteps
 * positions for an "Hz" or "ms" row whose minimum is above zero. CreateSlider registers the skin
 * bitmaps on first use, then sets a range that matches what PosOf and RawOf produce. The key and
 * mouse overrides adjust the base bitmap slider's input before or after passing it on.
 */
#include "Param_Slider.h"

#include "ControlMessages.h"
#include "Kestrel_Resources.h"

#include <algorithm>
#include <cmath>

// The skin's images: PNG files made by images/make_slider_skin.py, embedded at build time.
#define KESTREL_IMAGE(stem)                              \
    extern const unsigned char kestrel_images_##stem[]; \
    extern const std::size_t kestrel_images_##stem##_size
// Each line declares the bytes and size of one embedded image, which RegisterSkin's table pairs
// with its bitmap id.
KESTREL_IMAGE(slider_track_wide);
KESTREL_IMAGE(slider_lit_wide);
KESTREL_IMAGE(slider_track_narrow);
KESTREL_IMAGE(slider_lit_narrow);
KESTREL_IMAGE(slider_knob);
KESTREL_IMAGE(slider_knob_lit);
#undef KESTREL_IMAGE

namespace {

// Positions of a logarithmic slider: 200 a decade over the three decades of 20 Hz to 20 kHz.
constexpr int kLogSteps = 600;
// The page step is a twentieth of the range: a linear 0..1000 pages by 50, a log 0..600 by 30, and
// the std::max below keeps a range under 20 paging by 1.
constexpr int kPagesPerRange = 20;

void RegisterSkin() {
    // Static so the table outlives the call; only its fourth group is filled, pairing each skin
    // bitmap id with its embedded bytes.
    static const platform::ResourceTable table{
        {},
        {},
        {},
        {
            {IDB_SLIDER_TRACK_WIDE, kestrel_images_slider_track_wide, kestrel_images_slider_track_wide_size},
            {IDB_SLIDER_LIT_WIDE, kestrel_images_slider_lit_wide, kestrel_images_slider_lit_wide_size},
            {IDB_SLIDER_TRACK_NARROW, kestrel_images_slider_track_narrow, kestrel_images_slider_track_narrow_size},
            {IDB_SLIDER_LIT_NARROW, kestrel_images_slider_lit_narrow, kestrel_images_slider_lit_narrow_size},
            {IDB_SLIDER_CAP, kestrel_images_slider_knob, kestrel_images_slider_knob_size},
            {IDB_SLIDER_CAP_LIT, kestrel_images_slider_knob_lit, kestrel_images_slider_knob_lit_size},
        },
        {}};
    // A function-local static is initialised once, so RegisterResources runs on the first slider
    // created and never again; the comma expression only supplies the bool to store.
    static const bool registered = (platform::RegisterResources(&table), true);
    (void)registered;
}

// Min must be above zero because the log scale divides by Min; a unit of "Hz" or "ms" with a
// minimum of 0 or less stays linear.
bool Logarithmic(const SettingRow& row) { return (row.Unit == "Hz" || row.Unit == "ms") && row.Min > 0; }

}  // namespace

int CParam_Slider::Width(Length length) { return length == Length::Wide ? 120 : 80; }

CParam_Slider::CParam_Slider(const SettingRow& row) : m_row(row), m_bLog(Logarithmic(row)) {}

BOOL CParam_Slider::CreateSlider(CWnd* parent, CPoint topLeft, Length length, UINT id) {
    RegisterSkin();
    const CRect rect(topLeft, CSize(Width(length), kHeight));
    if (!Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | SS_NOTIFY, rect, parent, id)) return FALSE;
    const bool wide = length == Length::Wide;
    SetTrackBitmaps(wide ? IDB_SLIDER_TRACK_WIDE : IDB_SLIDER_TRACK_NARROW,
                    wide ? IDB_SLIDER_LIT_WIDE : IDB_SLIDER_LIT_NARROW, FALSE, 0, 0, 0);
    SetKnobBitmaps(IDB_SLIDER_CAP, IDB_SLIDER_CAP_LIT, FALSE, 0, 0, 0);
    // Linear positions are raw minus Min, so for example Min 0 and Max 240 give positions 0..240.
    const int last = m_bLog ? kLogSteps : m_row.Max - m_row.Min;
    SetRange(0, last);
    SetPageSize(std::max(1, last / kPagesPerRange));
    return TRUE;
}

int CParam_Slider::PosOf(std::int64_t raw) const {
    // Clamping first keeps an out-of-range value at a track end and keeps the log's ratio at 1 or
    // above.
    raw = std::clamp<std::int64_t>(raw, m_row.Min, m_row.Max);
    if (!m_bLog) return static_cast<int>(raw - m_row.Min);
    const double span = std::log(static_cast<double>(m_row.Max) / m_row.Min);
    // Example with Min 20, Max 20000, raw 200: log(10)/log(1000) is 1/3, and 600 times 1/3 is
    // position 200.
    return static_cast<int>(std::lround(kLogSteps * std::log(static_cast<double>(raw) / m_row.Min) / span));
}

std::int64_t CParam_Slider::RawOf(int pos) const {
    if (!m_bLog) return m_row.Min + pos;
    const double ratio = static_cast<double>(m_row.Max) / m_row.Min;
    // Example with Min 20, Max 20000, position 300: 20 × 1000^0.5 ≈ 632.46, rounded to 632; the
    // clamp keeps rounding at the ends inside Min..Max.
    const double raw = m_row.Min * std::pow(ratio, static_cast<double>(pos) / kLogSteps);
    return std::clamp<std::int64_t>(std::llround(raw), m_row.Min, m_row.Max);
}

void CParam_Slider::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    // The base class then treats Right as Up and Left as Down.
    if (ch == VK_RIGHT) ch = VK_UP;
    else if (ch == VK_LEFT) ch = VK_DOWN;
    CBitmapSlider::OnKeyDown(ch, repeat, flags);
}

void CParam_Slider::OnLButtonDown(UINT flags, CPoint point) {
    // Remembered so the release can tell whether the press moved the knob.
    m_nPressPos = GetPos();
    CBitmapSlider::OnLButtonDown(flags, point);
}

// The bitmap slider tells of a track click only while the button is still held at
// its next timer tick; here a quick click reaches the parent too.
void CParam_Slider::OnLButtonUp(UINT flags, CPoint point) {
    // Read before the base handler runs, since that handler may end the capture; only a press this
    // slider captured counts.
    const bool dragging = GetCapture() == this && IsEnabled();
    CBitmapSlider::OnLButtonUp(flags, point);
    if (dragging && GetPos() != m_nPressPos && GetParent()) {
        // Posted with the control id in wParam and the new position in lParam; a release that
        // leaves the position unchanged posts nothing.
        GetParent()->PostMessage(WM_SLIDER_MOVED, GetDlgCtrlID(), GetPos());
    }
}
