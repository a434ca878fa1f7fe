// The mixing matrix of one device: outputs in rows, inputs in columns, each
// crosspoint a switch and its gain in dB. A modeless window beside the others.
// Every change is one edit of the device's settings; the window follows changes
// from anywhere else (the link, undo, A/B, other windows) while it is open. Up
// and Down step the gain under the focus by the parameter's step (Shift: ten steps).
#pragma once

#include "Device_Settings.h"
#include "Editor_Dlg.h"

class CMatrix_Wnd : public CEditor_Dlg {
public:
    CMatrix_Wnd(const DeviceData& data, CDevice_Settings& settings, CWnd* parent);
    ~CMatrix_Wnd() override;
    // Captions anew when the interface language changed since they were set.
    void FollowLanguage();

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnDestroy() override;

private:
    // The crosspoint of a control id, or -1.
    static int PointOf(UINT id, UINT first);
    void ShowCaptions();
    void ShowPoint(int output, int input);
    void CommitGain(int output, int input);
    void StepGain(int output, int input, int steps);

    const DeviceData& m_data;
    CDevice_Settings& m_settings;
    int m_nObserver = 0;
    bool m_bChinese = false;  // the language of the captions
};
