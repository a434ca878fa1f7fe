// The controls of a window that each edit one parameter of the settings table: a
// number box for a number (in the parameter's unit and decimals, its range from the
// table), a check box for a flag, a drop-down list for a choice, and beside a number
// box, where there is room, a slider. They show the values a settings image holds and
// turn what the user did into a raw value.
#pragma once

#include "Param_Slider.h"
#include "core/Settings_Table.h"
#include "platform/Controls.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CParam_Controls {
public:
    struct Edit {
        const Setting* Param;
        std::int64_t Raw;
    };

    // A control for the parameter in parent; caption is a check box's text.
    CWnd* Add(CWnd* parent, const Setting& setting, const CRect& rect, UINT id, const std::string& caption = {});
    // A slider for the number box of the parameter added last, kept at its value.
    CParam_Slider* AddSlider(CWnd* parent, CPoint topLeft, CParam_Slider::Length length, UINT id);
    // Shows the image's values; a control already showing its value is left alone,
    // so text being typed elsewhere in the window stays.
    void Show(std::span<const std::uint8_t> image);
    // What a WM_NUMEDIT_CHANGED (for id) or a WM_COMMAND notification asks; nothing
    // when it is none of these controls' or no edit.
    std::optional<Edit> Edited(UINT id, UINT code);
    // What a slider's WM_SLIDER_MOVING or WM_SLIDER_MOVED (for id) sets its parameter
    // to; its number box shows it at once. Nothing when id is none of these sliders.
    std::optional<Edit> Slid(UINT id);
    // Takes what is typed in the control, when it is one of these number boxes.
    bool Commit(CWnd* control);
    // Shows the parameter's value again, whatever its control shows (a refused edit).
    void Reshow(const Setting& setting, std::span<const std::uint8_t> image);
    CWnd* Control(std::string_view path) const;
    CParam_Slider* Slider(std::string_view path) const;
    // The controls in the order they were added, each slider after its number box:
    // the order Tab goes.
    std::vector<CWnd*> Controls() const;

private:
    struct Entry {
        const Setting* Param;
        std::unique_ptr<CWnd> Control;
        std::int64_t Shown;
        std::unique_ptr<CParam_Slider> Slider;
    };
    const Entry* Find(UINT id) const;
    std::int64_t Current(const Entry& e) const;
    void ShowValue(Entry& e, std::int64_t raw);

    std::vector<Entry> m_entries;
};

// The names a choice parameter is shown by, in the current language.
std::vector<std::string> ChoiceNames(const Setting& setting);
