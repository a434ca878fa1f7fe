// CFir_Section: the FIR filter of an output of a FIR model, a section of the output's
// channel window. A state line says whether a filter is loaded, how many taps it has
// and where it came from (a design, an imported file, a set loaded by name); a
// design's parameters show under it. Its buttons design the filter by the window
// method, import taps from a file (WAV, text such as Quillon's fir-b.txt, or raw
// 32-bit floats of a byte order the user gives), save and load the filter by name in
// "FirData", and clear it back to a unit impulse (no filtering).
//
// Every change is one Edit of the device's settings: one undo step, kept by the A/B
// memories, sent to a linked processor, and shown in the channel's curve. The
// processor keeps no FIR bypass, so the section has none.
#pragma once

#include "Device_Settings.h"

#include "platform/Controls.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CFir_Section : public CWnd {
public:
    static constexpr UINT IDC_FIR_STATE = 10;
    static constexpr UINT IDC_FIR_DETAIL = 11;
    static constexpr UINT IDC_FIR_DESIGN = 12;
    static constexpr UINT IDC_FIR_IMPORT = 13;
    static constexpr UINT IDC_FIR_SAVE = 14;
    static constexpr UINT IDC_FIR_LOAD = 15;
    static constexpr UINT IDC_FIR_CLEAR = 16;
    // The room the section needs inside its frame.
    static constexpr int kHeight = 78;

    CFir_Section(CDevice_Settings& settings, int output);

    // The section's controls over rect of parent (parent's client coordinates).
    BOOL CreateSection(CWnd* parent, const CRect& rect, UINT id, CFont* font);
    // Shows the filter as the settings hold it.
    void Refresh();
    // The buttons, in Tab order.
    std::vector<CWnd*> Controls();

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

private:
    void OnDesign();
    void OnImport();
    void OnSave();
    void OnLoad();
    void OnClear();
    // One Edit of the output's filter; false when the settings refused it.
    bool Change(const std::function<bool(ProcessorSettings&)>& edit);
    void Tell(const std::string& chinese, const std::string& english);
    std::vector<std::uint8_t> TapBytes() const;
    // What the state line says of taps that came from a file or a saved set.
    void Remember(std::string chinese, std::string english);

    CDevice_Settings& m_settings;
    int m_nOutput;
    CStatic m_state;
    CStatic m_detail;
    CButton m_buttons[5];
    // The last import or load of this window, while the taps are still those.
    std::string m_strSourceChinese;
    std::string m_strSourceEnglish;
    std::vector<std::uint8_t> m_sourceTaps;
};
