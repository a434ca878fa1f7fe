// Everything of one editor behind MyClass: its model, panel, windows, link and
// the device's card it reports to.
#pragma once

#include "AB_Memory.h"
#include "Device_Settings.h"
#include "Edit_History.h"
#include "Editor_Link.h"
#include "Editor_Panel.h"
#include "Machine_Table.h"
#include "MyClass.h"
#include "Processor_Slots.h"

#include "core/Processor_Responder.h"

#include <memory>
#include <mutex>
#include <string>

struct EditorState final : CProcessor_Slots {
    explicit EditorState(DeviceData& data);
    ~EditorState();
    EditorState(const EditorState&) = delete;
    EditorState& operator=(const EditorState&) = delete;

    // Places the panel; its windows are made by the first Panel().
    void CreatePanel(CWnd* parent, int x, int y, int cx, int cy);
    // The panel, made now when it was placed and is not there yet; nullptr unplaced.
    CEditor_Panel* Panel();
    void DestroyPanel();
    void SetModel(const MachineModel& model);
    void RefreshPanel();

    // Starts the link and returns at once: nonzero when it is under way, 0 when
    // the device's transport, address or port is no processor's (or there is no
    // panel). How it goes, the card learns from WM_LINK_STATE.
    int OpenLink(const std::string& address, CColorButton* button);
    int CloseLink();
    // The card's switch or level in the info block changed: the processor gets them.
    void SendCardState();

    int ShowDeviceManagement();
    int ShowChannelManagement();
    int ShowPresets();
    int ShowLinking(ChannelDirection direction);
    void ApplyCopy(const Public_CHannel_Copy_Data& copy);

    Access SlotAccess() const override;
    bool RequestSlot(SlotAction action, int slot) override;

    // Ctrl+Z (undo) and Ctrl+Y or Ctrl+Shift+Z (redo) in any window of an editor,
    // its panel's or one it opened: true when an editor took the key.
    static bool TranslateHistoryKey(const MSG& msg);
    // The editor whose panel holds the window, or nullptr.
    static EditorState* FindByWindow(HWND hWnd);
    // The editor whose ChannelParams starts at block, or nullptr.
    static EditorState* FindByBlock(const std::uint8_t* block);

    DeviceData& m_data;
    CDevice_Settings m_settings;
    // Both hear each change before the windows refresh from it.
    CEdit_History m_history;
    CAB_Memory m_memories;
    const MachineModel* m_pModel;
    CWnd* m_pParent = nullptr;
    CWnd* m_pCard = nullptr;
    CColorButton* m_pLinkButton = nullptr;
    std::unique_ptr<CEditor_Panel> m_pPanel;
    std::recursive_mutex* m_pPortLock = nullptr;  // the card's transport's, if any
    CEditor_Link m_link;
    // The processor of a device with no transport (a demonstration device).
    ProcessorState m_builtIn;
    // Changes made while no link was in step, which the processor has not seen.
    bool m_bOfflineEdits = false;

private:
    CRect m_rcPanel;
    bool m_bPanelPlaced = false;
    // What the processor refused last, shown until those parameters are set anew.
    LinkRefusal m_refusal;
    // The presets window, while it is open.
    CSlot_Listener* m_pSlotListener = nullptr;
    // Set while a recalled slot becomes the editor's settings: the processor holds them already.
    bool m_bTakingRecall = false;

    void OnSettingsChanged(const SettingsChange& change);
    void OnLinkEvent(WPARAM event);
    void Settle(const ProcessorSettings& read);
    void TakeProcessorSettings(const ProcessorSettings& read);
    void ShowLinkState();
    void TakeRefusal(const LinkRefusal& refusal);
    void TakeSlotOutcome(const SlotOutcome& outcome);
    bool TakeRecalled(const ProcessorSettings& recalled);
    void ForgetRefusalOf(const SettingsChange& change);
    std::string RefusalText() const;
    bool IsInStep() const;
    void LinkDown();
    CWnd* DialogParent() const;
    void SendCard(UINT message, LPARAM lParam);
};
