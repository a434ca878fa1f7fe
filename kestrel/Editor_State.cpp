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
#include "Preset_File.h"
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

EditorState::EditorState(DeviceData& data)
    : m_data(data), m_settings(data), m_pModel(FindMachineModel(kDefaultMachineCode)) {
    Editors().push_back(this);
    m_settings.AddObserver([this](const SettingsChange& change) { OnSettingsChanged(change); });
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
    m_pPanel = std::make_unique<CEditor_Panel>(m_data, m_settings, [this] { CheckLink(); });
    m_pPanel->CreatePanel(parent, rect);
    RefreshPanel();
}

void EditorState::DestroyPanel() {
    if (!m_pPanel) return;
    m_pPanel->DestroyWindow();
    m_pPanel.reset();
}

// A device that learns its model starts from the model's factory settings.
void EditorState::SetModel(const MachineModel& model) {
    m_pModel = &model;
    m_settings.Reset(model);
    m_data.InputCount = model.Inputs;
    m_data.OutputCount = model.Outputs;
    RefreshPanel();
}

void EditorState::OnSettingsChanged(const SettingsChange& change) {
    if (change.Touches(SettingSpace::Info)) SendCard(WM_DEVICE_TEXTS, 0);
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
    CProgram_Dlg dialog(m_data, [this](const std::string& name) { return LoadPreset(name); }, DialogParent());
    dialog.DoModal();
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

PresetResult EditorState::LoadPreset(const std::string& name) {
    PresetResult result = PresetResult::Ok;
    const bool taken = m_settings.Change(ChangeKind::Load, [&](ProcessorSettings& s) {
        result = ::LoadPreset(name, s);
        return result == PresetResult::Ok;
    });
    return result == PresetResult::Ok && !taken ? PresetResult::BadFile : result;
}
