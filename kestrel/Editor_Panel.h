// The editor panel of one processor: a child of the main window right of the
// card column, with the model, the link state and a strip per channel.
#pragma once

#include "AB_Memory.h"
#include "Channel_Strip.h"
#include "Channel_Windows.h"
#include "Edit_History.h"
#include "Device_Settings.h"
#include "DeviceData.h"
#include "Machine_Table.h"
#include "Matrix_Wnd.h"
#include "platform/Gdi.h"

#include <array>
#include <functional>
#include <memory>

class CEditor_Panel : public CWnd {
public:
    // onLinkEvent gets the wParam of every WM_EDITOR_LINK the link posts to the
    // panel. The panel's edits go through settings; it shows what data holds.
    // Its Undo, Redo and A/B buttons work the device's history and memories.
    CEditor_Panel(DeviceData& data, CDevice_Settings& settings, CEdit_History& history, CAB_Memory& memories,
                  std::function<void(WPARAM)> onLinkEvent);

    ~CEditor_Panel() override;

    BOOL CreatePanel(CWnd* parent, const CRect& rect);
    // Shows everything anew from the device's data.
    void Refresh(const MachineModel& model);
    void ShowChannel(ChannelDirection direction, int channel);
    // The link's sync state, in words.
    void ShowLinkText(const std::string& text);
    // A line about what the processor did not take; empty: none.
    void ShowNotice(const std::string& text);
    void SetSelected(bool selected);
    // The open matrix window, if any.
    CMatrix_Wnd* MatrixWnd() const { return m_matrixWnd && m_matrixWnd->GetSafeHwnd() ? m_matrixWnd.get() : nullptr; }
    CChannel_Windows& ChannelWindows() { return m_channelWindows; }
    bool IsSelected() const { return m_bSelected; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

private:
    CChannel_Strip& Strip(ChannelDirection direction, int channel);
    void OnStripEdit(ChannelDirection direction, int channel, UINT code);
    int Count(ChannelDirection direction) const;
    void CreateTools();
    void ShowTools();
    bool OnTool(UINT id);
    void OpenMatrix();

    DeviceData& m_data;
    CDevice_Settings& m_settings;
    CEdit_History& m_history;
    CAB_Memory& m_memories;
    std::function<void(WPARAM)> m_onLinkEvent;
    CFont m_font;
    CStatic m_title;
    CStatic m_link;
    CStatic m_inputs;
    CStatic m_outputs;
    CStatic m_notice;
    CButton m_undo;
    CButton m_redo;
    CButton m_slotA;
    CButton m_slotB;
    CButton m_copyAB;
    CButton m_copyBA;
    CButton m_matrix;
    std::array<CChannel_Strip, 2 * kMaxChannels> m_strips;
    CChannel_Windows m_channelWindows;
    std::unique_ptr<CMatrix_Wnd> m_matrixWnd;
    const MachineModel* m_pMatrixModel = nullptr;  // the matrix window's model
    bool m_bSelected = false;
};
