#include "Editor_State.h"

#include "Channel_Copy.h"
#include "Channel_Link_Dlg.h"
#include "Channel_Links.h"
#include "Channel_MGT_Dlg.h"
#include "Channel_Names.h"
#include "Dev_MGT_Dlg.h"
#include "Device_Info.h"
#include "Editor_Messages.h"
#include "Editor_Text.h"
#include "Kestrel_Resources.h"
#include "Link_Button.h"
#include "Link_Target.h"
#include "Program_Dlg.h"
#include "Sync_Choice_Dlg.h"

#include <algorithm>
#include <vector>

namespace {

// Every editor alive in the process, for the message hook and the channel copy.
std::vector<EditorState*>& Editors() {
    static std::vector<EditorState*> editors;
    return editors;
}

bool IsInside(CWnd* window, const CWnd* ancestor) {
    for (; window; window = window->GetParent()) {
        if (window == ancestor) return true;
    }
    return false;
}

}  // namespace

EditorState::EditorState(DeviceData& data)
    : m_data(data), m_settings(data), m_history(m_settings), m_memories(m_settings),
      m_pModel(FindMachineModel(kDefaultMachineCode)) {
    Editors().push_back(this);
    m_settings.AddObserver([this](const SettingsChange& change) { OnSettingsChanged(change); });
}

EditorState::~EditorState() {
    m_link.Stop();
    DestroyPanel();
    std::erase(Editors(), this);
}

EditorState* EditorState::FindByWindow(HWND hWnd) {
    CWnd* window = CWnd::FromHandle(hWnd);
    for (EditorState* editor : Editors()) {
        if (editor->m_pPanel && IsInside(window, editor->m_pPanel.get())) return editor;
    }
    return nullptr;
}

bool EditorState::TranslateHistoryKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || !(GetKeyState(VK_CONTROL) & 0x8000)) return false;
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    const bool undo = msg.wParam == 'Z' && !shift;
    const bool redo = msg.wParam == 'Y' || (msg.wParam == 'Z' && shift);
    if (!undo && !redo) return false;
    EditorState* editor = FindByWindow(msg.hwnd);
    if (!editor) return false;
    if (undo) editor->m_history.Undo();
    else editor->m_history.Redo();
    // A step that changed nothing refreshed nothing.
    editor->RefreshPanel();
    return true;
}

EditorState* EditorState::FindByBlock(const std::uint8_t* block) {
    for (EditorState* editor : Editors()) {
        if (editor->m_data.ChannelParams == block) return editor;
    }
    return nullptr;
}

// The panel's left edge at x, top at y; a zero width or height fills the parent
// to its right or bottom edge. The panel's windows are made when the editor is
// first shown or linked (Panel): hundreds of editors wait unseen in a venue.
void EditorState::CreatePanel(CWnd* parent, int x, int y, int cx, int cy) {
    RegisterKestrelResources();
    DestroyPanel();
    m_pParent = parent;
    if (!parent || !parent->GetSafeHwnd()) return;
    CRect client;
    parent->GetClientRect(&client);
    m_rcPanel = CRect(x, y, cx > 0 ? x + cx : client.right, cy > 0 ? y + cy : client.bottom);
    m_bPanelPlaced = true;
}

CEditor_Panel* EditorState::Panel() {
    if (!m_pPanel && m_bPanelPlaced && m_pParent->GetSafeHwnd()) {
        m_pPanel = std::make_unique<CEditor_Panel>(m_data, m_settings, m_history, m_memories, [this](WPARAM event) { OnLinkEvent(event); });
        m_pPanel->CreatePanel(m_pParent, m_rcPanel);
        RefreshPanel();
    }
    return m_pPanel.get();
}

// The link reports to the panel: it ends first.
void EditorState::DestroyPanel() {
    m_bPanelPlaced = false;
    if (!m_pPanel) return;
    CloseLink();
    m_pPanel->DestroyWindow();
    m_pPanel.reset();
}

// A device that learns its model starts from the model's factory settings, and
// so does its built-in processor.
void EditorState::SetModel(const MachineModel& model) {
    m_pModel = &model;
    m_settings.Reset(model);
    m_history.Clear();
    m_memories.Clear();
    m_bOfflineEdits = false;
    if (!m_link.IsRunning()) {
        m_builtIn = {DefaultSettings(model), {}};
        std::copy_n(m_data.Info, kInfoBlockSize, m_builtIn.Settings.Info.begin());
    }
    m_data.InputCount = model.Inputs;
    m_data.OutputCount = model.Outputs;
    RefreshPanel();
}

// Every change but the processor's own goes to the processor; one made while
// the link is not in step waits, and the next link asks what to do with it.
void EditorState::OnSettingsChanged(const SettingsChange& change) {
    if (change.Kind != ChangeKind::Processor && !m_bTakingRecall) {
        ForgetRefusalOf(change);
        if (!IsInStep()) m_bOfflineEdits = true;
        if (m_link.IsRunning()) m_link.Queue(change);
    }
    if (change.Touches(SettingSpace::Info)) SendCard(WM_DEVICE_TEXTS, 0);
    RefreshPanel();
}

void EditorState::RefreshPanel() {
    if (!m_pPanel || !m_pPanel->GetSafeHwnd()) return;
    m_pPanel->Refresh(*m_pModel);
    ShowLinkState();
}

bool EditorState::IsInStep() const {
    const SyncState state = m_link.State();
    return m_link.IsRunning() && IsOnline(m_data) && (state == SyncState::InStep || state == SyncState::Sending);
}

void EditorState::ShowLinkState() {
    if (!m_pPanel) return;
    m_pPanel->ShowNotice(RefusalText());
    if (!m_link.IsRunning()) {
        m_pPanel->ShowLinkText(m_bOfflineEdits ? Tr("离线修改待发送", "Offline edits waiting") : Tr("未连接", "Offline"));
        return;
    }
    switch (m_link.State()) {
    case SyncState::Linking:
    case SyncState::Choosing: m_pPanel->ShowLinkText(Tr("正在连接…", "Linking…")); break;
    case SyncState::InStep: m_pPanel->ShowLinkText(Tr("已同步", "In step")); break;
    case SyncState::Sending: m_pPanel->ShowLinkText(Tr("正在发送…", "Sending…")); break;
    case SyncState::Lost:
    case SyncState::Failed: m_pPanel->ShowLinkText(Tr("连接中断，正在重试", "Link lost, retrying")); break;
    }
}

int EditorState::OpenLink(const std::string& address, CColorButton* button) {
    CloseLink();
    m_pLinkButton = button;
    if (!Panel()) return 0;
    std::optional<CEditor_Link::Target> target = LinkTargetOf(m_data, address, m_builtIn, m_pPortLock);
    if (!target) return 0;
    m_link.Start(std::move(*target), m_pPanel.get());
    ShowLinkState();
    return 1;
}

int EditorState::CloseLink() {
    if (!m_link.IsRunning()) return 0;
    m_link.Stop();
    m_refusal.Params.clear();
    LinkDown();
    return 1;
}

void EditorState::SendCardState() {
    if (!m_link.IsRunning()) return;
    const Setting* card[] = {FindSetting("card.switch"), FindSetting("card.level")};
    m_link.QueueValues(card, m_settings.Snapshot());
    ShowLinkState();
}

// Messages of a link already stopped find it not running and change nothing.
void EditorState::OnLinkEvent(WPARAM event) {
    if (!m_link.IsRunning()) return;
    if (event == static_cast<WPARAM>(LinkEvent::SettingsRead)) {
        if (std::optional<ProcessorSettings> read = m_link.TakeRead()) Settle(*read);
        return;
    }
    if (event == static_cast<WPARAM>(LinkEvent::Refused)) {
        if (std::optional<LinkRefusal> refusal = m_link.TakeRefusal()) TakeRefusal(*refusal);
        return;
    }
    if (event == static_cast<WPARAM>(LinkEvent::SlotDone)) {
        if (std::optional<SlotOutcome> outcome = m_link.TakeSlotOutcome()) TakeSlotOutcome(*outcome);
        return;
    }
    switch (m_link.State()) {
    case SyncState::InStep:
    case SyncState::Sending:
        if (!IsOnline(m_data)) {
            SetOnline(m_data, true);
            SendCard(WM_LINK_STATE, 1);
        }
        break;
    case SyncState::Lost:
        if (IsOnline(m_data)) LinkDown();
        break;
    case SyncState::Failed: CloseLink(); return;
    default: break;
    }
    ShowLinkState();
    if (m_pSlotListener) m_pSlotListener->OnSlotAccess();
}

// The processor's settings are read: with offline edits that differ from them,
// the user chooses which side wins; otherwise the processor's are shown. A
// choice not made ends the link and leaves both sides as they are.
void EditorState::Settle(const ProcessorSettings& read) {
    const ProcessorSettings mine = m_settings.Snapshot();
    const bool differ = std::ranges::any_of(AllSettings(), [&](const Setting& s) {
        const auto a = read.Space(s.Row->Space).subspan(s.Offset, s.Size);
        return HasSetting(s, *read.Model) && !std::ranges::equal(a, mine.Space(s.Row->Space).subspan(s.Offset, s.Size));
    });
    const bool unsent = m_bOfflineEdits || m_link.HasQueued();
    if (!unsent || !differ || read.Model != m_pModel) {
        TakeProcessorSettings(read);
        return;
    }
    CSync_Choice_Dlg dialog(DialogParent());
    const auto choice = static_cast<UINT>(dialog.DoModal());
    if (!m_link.IsRunning()) return;  // closed meanwhile
    if (choice == IDC_SYNC_PUSH) {
        m_bOfflineEdits = false;
        m_link.Push(mine);
    } else if (choice == IDC_SYNC_PULL) {
        TakeProcessorSettings(read);
    } else {
        CloseLink();
    }
}

void EditorState::TakeProcessorSettings(const ProcessorSettings& read) {
    if (read.Model != m_pModel) SetModel(*read.Model);
    m_link.Pull();
    m_settings.Change(ChangeKind::Processor, [&](ProcessorSettings& s) {
        s.Image = read.Image;
        s.Info = read.Info;
        return true;
    });
    m_bOfflineEdits = false;
    ShowLinkState();
}

// The processor's value comes back where the editor still holds the refused one
// (a newer edit stands, and goes to the processor in its turn), so the two never
// silently disagree; the panel says what was refused.
void EditorState::TakeRefusal(const LinkRefusal& refusal) {
    m_refusal = refusal;
    m_settings.Change(ChangeKind::Processor, [&](ProcessorSettings& s) {
        for (const LinkRefusal::Param& p : refusal.Params) {
            const auto bytes = s.Space(p.Param->Row->Space).subspan(p.Param->Offset, p.Param->Size);
            if (std::ranges::equal(bytes, p.Sent)) std::ranges::copy(p.Processor, bytes.begin());
        }
        return true;
    });
    ShowLinkState();
}

// A refused parameter set anew is no longer what the notice is about.
void EditorState::ForgetRefusalOf(const SettingsChange& change) {
    std::erase_if(m_refusal.Params, [&](const LinkRefusal::Param& refused) {
        return std::ranges::any_of(change.Params, [&](const ParamChange& p) { return p.Param == refused.Param; });
    });
}

std::string EditorState::RefusalText() const {
    if (m_refusal.Params.empty()) return {};
    std::string paths;
    for (const LinkRefusal::Param& p : m_refusal.Params) paths += (paths.empty() ? "" : ", ") + p.Param->Path;
    const char* reason = "";
    switch (m_refusal.Status) {
    case FrameStatus::OutOfRange: reason = Tr("数值超出范围", "value out of range"); break;
    case FrameStatus::BadAddress: reason = Tr("处理器没有此参数", "no such parameter on the processor"); break;
    case FrameStatus::Busy: reason = Tr("处理器忙", "processor busy"); break;
    default: reason = Tr("处理器拒绝", "refused"); break;
    }
    return Tr("处理器未接受 ", "The processor did not take ") + paths + Tr("：", ": ") + reason +
           Tr("，已恢复处理器中的值", "; its own value is shown again");
}

void EditorState::LinkDown() {
    const bool wasOnline = IsOnline(m_data);
    SetOnline(m_data, false);
    MarkLinkButtonInactive(m_pLinkButton);
    if (wasOnline || !m_link.IsRunning()) SendCard(WM_LINK_STATE, 0);
    ShowLinkState();
    if (m_pSlotListener) m_pSlotListener->OnSlotAccess();
}

CProcessor_Slots::Access EditorState::SlotAccess() const {
    if (m_data.Transport == 0) return Access::Demo;
    if (!IsInStep()) return Access::NotLinked;
    return m_link.IsSlotBusy() ? Access::Busy : Access::Ready;
}

bool EditorState::RequestSlot(SlotAction action, int slot) {
    return SlotAccess() == Access::Ready && m_link.RequestSlot(action, slot);
}

// A recall the processor confirmed becomes the editor's settings as one Load
// change: one undo step, which (like any Load) sends the difference when undone.
// The change itself is not sent: the processor holds it already.
void EditorState::TakeSlotOutcome(const SlotOutcome& outcome) {
    const bool applied = outcome.Recalled && TakeRecalled(*outcome.Recalled);
    if (m_pSlotListener) m_pSlotListener->OnSlotOutcome(outcome, applied);
}

bool EditorState::TakeRecalled(const ProcessorSettings& recalled) {
    m_bTakingRecall = true;
    const bool taken = m_settings.Change(ChangeKind::Load, [&](ProcessorSettings& s) {
        s.Image = recalled.Image;
        return true;
    });
    m_bTakingRecall = false;
    return taken;
}

// The editor's windows open centred over its panel, so they keep clear of whatever
// the host window keeps beside or above the editor's area.
CWnd* EditorState::DialogParent() const { return m_pPanel ? m_pPanel.get() : m_pParent; }

void EditorState::SendCard(UINT message, LPARAM lParam) {
    if (m_pCard && m_pCard->GetSafeHwnd()) m_pCard->SendMessage(message, 0, lParam);
}

int EditorState::ShowDeviceManagement() {
    CDev_MGT_Dlg dialog(m_data, DialogParent());
    if (dialog.DoModal() != IDOK) return 0;
    m_settings.Change(ChangeKind::Edit, [&](ProcessorSettings& s) {
        std::string error;
        WriteRaw(*FindSetting("group"), s.Info, dialog.m_nGroup);
        return ValueFromText(*FindSetting("name"), dialog.m_strName, s.Info, error) &&
               ValueFromText(*FindSetting("location"), dialog.m_strLocation, s.Info, error);
    });
    return 1;
}

int EditorState::ShowChannelManagement() {
    CChannel_MGT_Dlg dialog(m_data, DialogParent());
    if (dialog.DoModal() != IDOK) return 0;
    // Names of channels the model lacks are left as they are.
    m_settings.Change(ChangeKind::Edit, [&](ProcessorSettings& s) {
        std::string error;
        for (int c = 0; c < kMaxChannels; ++c) {
            const std::string n = std::to_string(c + 1);
            if (!ValueFromText(*FindSetting("in" + n + ".name"), dialog.m_inNames[c], s.Image, error) ||
                !ValueFromText(*FindSetting("out" + n + ".name"), dialog.m_outNames[c], s.Image, error)) {
                return false;
            }
        }
        return true;
    });
    return 1;
}

int EditorState::ShowPresets() {
    CProgram_Dlg dialog(m_settings, *this, DialogParent());
    m_pSlotListener = &dialog;
    dialog.DoModal();
    m_pSlotListener = nullptr;
    return 1;
}

int EditorState::ShowLinking(ChannelDirection direction) {
    CChannel_Link_Dlg dialog(m_data, direction, DialogParent());
    if (dialog.DoModal() != IDOK) return 0;
    m_settings.Change(ChangeKind::Edit, [&](ProcessorSettings& s) {
        auto& block = *reinterpret_cast<ChannelBlock*>(s.Image.data());
        std::copy(dialog.m_groups.begin(), dialog.m_groups.end(), LinksOf(block, direction));
        AlignLinkedChannels(block, direction, direction == DirectionOutput ? m_pModel->Outputs : m_pModel->Inputs);
        return true;
    });
    return 1;
}

// The request comes to the target's editor; the source must be an editor of this
// process, so no address from the request is used unchecked.
void EditorState::ApplyCopy(const Public_CHannel_Copy_Data& copy) {
    if (copy.TargetBlock != m_data.ChannelParams) return;
    const EditorState* source = FindByBlock(copy.SourceBlock);
    if (!source) return;
    const int count = copy.Mode == DirectionOutput ? m_pModel->Outputs : m_pModel->Inputs;
    m_settings.Change(ChangeKind::Edit, [&](ProcessorSettings& s) {
        CopyChannelSettings(source->m_data, *reinterpret_cast<ChannelBlock*>(s.Image.data()), count, copy);
        return true;
    });
}

