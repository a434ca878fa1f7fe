// One channel in the editor panel: its name, gain, mute, phase and EQ bypass,
// which the user edits, and a line for each further setting. Edits reach the parent as a
// WM_COMMAND with the strip's id and one of the notification codes below.
#pragma once

#include "Channel_Params.h"
#include "platform/Controls.h"

#include <array>
#include <string>
#include <vector>

class CChannel_Strip : public CWnd {
public:
    static constexpr UINT STRIPN_GAIN = 1;
    static constexpr UINT STRIPN_MUTE = 2;
    static constexpr UINT STRIPN_PHASE = 3;
    static constexpr UINT STRIPN_OPEN = 4;  // open the channel's window
    static constexpr UINT STRIPN_EQ_BYPASS = 5;
    static constexpr int kWidth = 136;
    static constexpr int kHeight = 300;
    static constexpr int kMaxLines = 8;

    BOOL CreateStrip(CWnd* parent, CPoint at, UINT id);
    void ShowChannel(const std::string& name, const ChannelCore& core, bool eqBypass,
                     const std::vector<std::string>& lines);

    int GetGain() const { return m_nGain; }  // tenths of a dB
    bool GetMute() const { return m_mute.GetCheck() != 0; }
    bool GetPhase() const { return m_phase.GetCheck() != 0; }
    bool GetEqBypass() const { return m_eqBypass.GetCheck() != 0; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;

private:
    void CommitGain();
    void ShowGain();
    void Notify(UINT code);

    CStatic m_name;
    CStatic m_gainLabel;
    CEdit m_gain;
    CButton m_mute;
    CButton m_phase;
    CButton m_open;
    CButton m_eqBypass;
    std::array<CStatic, kMaxLines> m_lines;
    int m_nGain = 0;
};
