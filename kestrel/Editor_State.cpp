#include "Editor_State.h"

#include "Channel_Copy.h"
#include "Channel_Link_Dlg.h"
#include "Channel_Links.h"
#include "Channel_MGT_Dlg.h"
#include "Channel_Names.h"
#include "Dev_MGT_Dlg.h"
#include "Device_Info.h"
#include "Editor_Messages.h"
#include "Kestrel_Resources.h"
#include "Link_Button.h"
#include "Program_Dlg.h"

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

EditorState::EditorState(DeviceData& data) : m_data(data), m_pModel(FindMachineModel(kDefaultMachineCode)) {
    Editors().push_back(this);
}

EditorState::~EditorState() {
    m_link.Close();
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

EditorState* EditorState::FindByBlock(const std::uint8_t* block) {
    for (EditorState* editor : Editors()) {
        if (editor->m_data.ChannelParams == block) return editor;
    }
    return nullptr;
}

// The panel's left edge at x, top at y; a zero width or height fills the parent
// to its right or bottom edge.
void EditorState::CreatePanel(CWnd* parent, int x, int y, int cx, int cy) {
    RegisterKestrelResources();
    DestroyPanel();
    m_pParent = parent;
    if (!parent || !parent->GetSafeHwnd()) return;
    CRect client;
    parent->GetClientRect(&client);
    const CRect rect(x, y, cx > 0 ? x + cx : client.right, cy > 0 ? y + cy : client.bottom);
    m_pPanel = std::make_unique<CEditor_Panel>(m_data, [this] { CheckLink(); });
    m_pPanel->CreatePanel(parent, rect);
    RefreshPanel();
}

void EditorState::DestroyPanel() {
    if (!m_pPanel) return;
    m_pPanel->DestroyWindow();
    m_pPanel.reset();
}

void EditorState::SetModel(const MachineModel& model) {
    m_pModel = &model;
    m_data.InputCount = model.Inputs;
    m_data.OutputCount = model.Outputs;
    RefreshPanel();
}

void EditorState::RefreshPanel() {
    if (m_pPanel && m_pPanel->GetSafeHwnd()) m_pPanel->Refresh(*m_pModel);
}

// The link is watched by the panel's timer, so an editor without a panel links to nothing.
int EditorState::OpenLink(const std::string& address, CColorButton* button) {
    CloseLink();
    m_pLinkButton = button;
    if (!m_pPanel || !m_link.Open(m_data, address)) return 0;
    SetOnline(m_data, true);
    m_pPanel->SetTimer(CEditor_Panel::kLinkTimer, CEditor_Panel::kLinkCheckMs);
    SendCard(WM_LINK_STATE, 1);
    RefreshPanel();
    return 1;
}

int EditorState::CloseLink() {
    if (!m_link.IsOpen()) return 0;
    m_link.Close();
    LinkLost();
    return 1;
}

void EditorState::CheckLink() {
    if (m_link.Check() == CDevice_Link::CheckResult::Lost) LinkLost();
}

void EditorState::LinkLost() {
    if (m_pPanel) m_pPanel->KillTimer(CEditor_Panel::kLinkTimer);
    SetOnline(m_data, false);
    MarkLinkButtonInactive(m_pLinkButton);
    SendCard(WM_LINK_STATE, 0);
    RefreshPanel();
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
    SetDeviceName(m_data, dialog.m_strName);
    SetDeviceLocation(m_data, dialog.m_strLocation);
    SetDeviceGroup(m_data, static_cast<std::uint8_t>(dialog.m_nGroup));
    SendCard(WM_DEVICE_TEXTS, 0);
    RefreshPanel();
    return 1;
}

int EditorState::ShowChannelManagement() {
    CChannel_MGT_Dlg dialog(m_data, DialogParent());
    if (dialog.DoModal() != IDOK) return 0;
    for (int c = 0; c < std::min<int>(m_data.InputCount, kMaxChannels); ++c) {
        SetChannelName(m_data, DirectionInput, c, dialog.m_inNames[c]);
    }
    for (int c = 0; c < std::min<int>(m_data.OutputCount, kMaxChannels); ++c) {
        SetChannelName(m_data, DirectionOutput, c, dialog.m_outNames[c]);
    }
    RefreshPanel();
    return 1;
}

int EditorState::ShowPresets() {
    CProgram_Dlg dialog(m_data, [this] { RefreshPanel(); }, DialogParent());
    dialog.DoModal();
    return 1;
}

int EditorState::ShowLinking(ChannelDirection direction) {
    CChannel_Link_Dlg dialog(m_data, direction, DialogParent());
    if (dialog.DoModal() != IDOK) return 0;
    ChannelBlock& block = Channels(m_data);
    std::copy(dialog.m_groups.begin(), dialog.m_groups.end(), LinksOf(block, direction));
    AlignLinkedChannels(block, direction, direction == DirectionOutput ? m_data.OutputCount : m_data.InputCount);
    RefreshPanel();
    return 1;
}

// The request comes to the target's editor; the source must be an editor of this
// process, so no address from the request is used unchecked.
void EditorState::ApplyCopy(const Public_CHannel_Copy_Data& copy) {
    if (copy.TargetBlock != m_data.ChannelParams) return;
    const EditorState* source = FindByBlock(copy.SourceBlock);
    if (!source) return;
    CopyChannelSettings(source->m_data, m_data, copy);
    RefreshPanel();
}
