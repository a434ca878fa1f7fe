#include "Editor_Panel.h"

#include "Channel_Names.h"
#include "Editor_Link.h"
#include "Editor_State.h"
#include "Device_Info.h"
#include "Editor_Text.h"
#include "Kestrel_Resources.h"
#include "Matrix_Wnd.h"
#include "platform/WindowDC.h"

#include <algorithm>

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr int kBarHeight = 4;
constexpr int kLeft = 8;
constexpr int kStripGap = 6;
constexpr int kRowLabelHeight = 18;
constexpr int kInputsTop = 40;
constexpr int kOutputsTop = kInputsTop + kRowLabelHeight + CChannel_Strip::kHeight + 8;
constexpr COLORREF kSelectedBar = RGB(0, 120, 215);
constexpr int kToolTop = 8;
constexpr int kToolHeight = 24;

// The tools right of the link state: id, left edge and width.
struct ToolPlace {
    UINT id;
    int left;
    int width;
};
constexpr ToolPlace kTools[] = {
    {IDC_PANEL_UNDO, 624, 64},    {IDC_PANEL_REDO, 692, 64},     {IDC_PANEL_A, 768, 34},
    {IDC_PANEL_B, 804, 34},       {IDC_PANEL_COPY_AB, 842, 90}, {IDC_PANEL_COPY_BA, 936, 90},
    {IDC_PANEL_MATRIX, 1038, 76},
};

}  // namespace

CEditor_Panel::~CEditor_Panel() = default;

CEditor_Panel::CEditor_Panel(DeviceData& data, CDevice_Settings& settings, CEdit_History& history,
                             CAB_Memory& memories, std::function<void(WPARAM)> onLinkEvent)
    : m_data(data), m_settings(settings), m_history(history), m_memories(memories),
      m_onLinkEvent(std::move(onLinkEvent)), m_channelWindows(data, settings, &EditorState::TranslateHistoryKey) {}

BOOL CEditor_Panel::CreatePanel(CWnd* parent, const CRect& rect) {
    Create("KestrelPanel", "", WS_CHILD | WS_CLIPCHILDREN, rect, parent, IDC_EDITOR_PANEL);
    m_font.CreatePointFont(90, "Arial");
    SetFont(&m_font, FALSE);
    m_title.Create("", kChild | SS_LEFT, CRect(kLeft, 10, kLeft + 400, 30), this, IDC_PANEL_TITLE);
    m_link.Create("", kChild | SS_LEFT, CRect(kLeft + 408, 10, kLeft + 608, 30), this, IDC_PANEL_LINK);
    CreateTools();
    m_inputs.Create("", kChild | SS_LEFT, CRect(kLeft, kInputsTop, kLeft + 200, kInputsTop + kRowLabelHeight), this,
                    IDC_PANEL_INPUTS);
    m_outputs.Create("", kChild | SS_LEFT, CRect(kLeft, kOutputsTop, kLeft + 200, kOutputsTop + kRowLabelHeight),
                     this, IDC_PANEL_OUTPUTS);
    m_notice.Create("", kChild | SS_LEFT, CRect(kLeft + 210, kInputsTop, kLeft + 1130, kInputsTop + kRowLabelHeight),
                    this, IDC_PANEL_NOTICE);
    for (int k = 0; k < 2 * kMaxChannels; ++k) {
        const int top = (k < kMaxChannels ? kInputsTop : kOutputsTop) + kRowLabelHeight;
        const int left = kLeft + (k % kMaxChannels) * (CChannel_Strip::kWidth + kStripGap);
        m_strips[k].CreateStrip(this, CPoint(left, top), IDC_STRIP_FIRST + static_cast<UINT>(k));
    }
    return TRUE;
}

void CEditor_Panel::CreateTools() {
    CButton* buttons[] = {&m_undo, &m_redo, &m_slotA, &m_slotB, &m_copyAB, &m_copyBA, &m_matrix};
    for (std::size_t k = 0; k < std::size(kTools); ++k) {
        const ToolPlace& t = kTools[k];
        const bool slot = t.id == IDC_PANEL_A || t.id == IDC_PANEL_B;
        const DWORD style = kChild | WS_TABSTOP | (slot ? BS_RADIOBUTTON : BS_PUSHBUTTON);
        buttons[k]->Create("", style, CRect(t.left, kToolTop, t.left + t.width, kToolTop + kToolHeight), this, t.id);
    }
}

// Captions in the current language, what there is to undo and redo, the active memory.
void CEditor_Panel::ShowTools() {
    m_undo.SetWindowText(Tr("撤销", "Undo"));
    m_redo.SetWindowText(Tr("重做", "Redo"));
    m_slotA.SetWindowText("A");
    m_slotB.SetWindowText("B");
    m_copyAB.SetWindowText(Tr("复制 A→B", "Copy A→B"));
    m_copyBA.SetWindowText(Tr("复制 B→A", "Copy B→A"));
    m_matrix.SetWindowText(Tr("矩阵", "Matrix"));
    m_undo.EnableWindow(m_history.CanUndo());
    m_redo.EnableWindow(m_history.CanRedo());
    m_slotA.SetCheck(m_memories.Active() == CAB_Memory::SlotA ? BST_CHECKED : BST_UNCHECKED);
    m_slotB.SetCheck(m_memories.Active() == CAB_Memory::SlotB ? BST_CHECKED : BST_UNCHECKED);
}

bool CEditor_Panel::OnTool(UINT id) {
    switch (id) {
    case IDC_PANEL_UNDO: m_history.Undo(); break;
    case IDC_PANEL_REDO: m_history.Redo(); break;
    case IDC_PANEL_A: m_memories.Select(CAB_Memory::SlotA); break;
    case IDC_PANEL_B: m_memories.Select(CAB_Memory::SlotB); break;
    case IDC_PANEL_COPY_AB: m_memories.Copy(CAB_Memory::SlotA, CAB_Memory::SlotB); break;
    case IDC_PANEL_COPY_BA: m_memories.Copy(CAB_Memory::SlotB, CAB_Memory::SlotA); break;
    case IDC_PANEL_MATRIX: OpenMatrix(); break;
    default: return false;
    }
    // A change that changed nothing refreshed nothing.
    ShowTools();
    return true;
}

// The matrix window stays open beside the others, one per device: opening it again
// brings it to the front.
void CEditor_Panel::OpenMatrix() {
    if (m_matrixWnd && m_matrixWnd->GetSafeHwnd()) {
        m_matrixWnd->FollowLanguage();
        m_matrixWnd->ShowWindow(SW_SHOW);
        m_matrixWnd->SetForegroundWindow();
        return;
    }
    m_matrixWnd = std::make_unique<CMatrix_Wnd>(m_data, m_settings, this);
    m_matrixWnd->Create(IDD_MATRIX, this);
    m_matrixWnd->SetDlgCtrlID(IDC_MATRIX_WND);
    m_matrixWnd->ShowWindow(SW_SHOW);
    m_pMatrixModel = &m_settings.Model();
}

CChannel_Strip& CEditor_Panel::Strip(ChannelDirection direction, int channel) {
    return m_strips[(direction == DirectionOutput ? kMaxChannels : 0) + channel];
}

int CEditor_Panel::Count(ChannelDirection direction) const {
    return std::min<int>(direction == DirectionOutput ? m_data.OutputCount : m_data.InputCount, kMaxChannels);
}

void CEditor_Panel::Refresh(const MachineModel& model) {
    std::string title = Tr(model.Chinese, model.English);
    if (const std::string name = GetDeviceName(m_data); !name.empty()) title += "  " + name;
    m_title.SetWindowText(title);
    m_inputs.SetWindowText(Tr("输入通道", "Inputs"));
    m_outputs.SetWindowText(Tr("输出通道", "Outputs"));
    ShowTools();
    for (ChannelDirection direction : {DirectionInput, DirectionOutput}) {
        for (int c = 0; c < kMaxChannels; ++c) {
            Strip(direction, c).ShowWindow(c < Count(direction) ? SW_SHOW : SW_HIDE);
            ShowChannel(direction, c);
        }
    }
    m_channelWindows.Refresh();
    // Its rows and columns were the old model's.
    if (m_matrixWnd && &model != m_pMatrixModel) m_matrixWnd.reset();
    if (m_matrixWnd && m_matrixWnd->GetSafeHwnd()) m_matrixWnd->FollowLanguage();
}

void CEditor_Panel::ShowChannel(ChannelDirection direction, int channel) {
    const auto& image = *reinterpret_cast<const SettingsImage*>(m_data.ChannelParams);
    const ChannelBlock& block = image.Channels;
    const std::string name = ShownChannelName(m_data, direction, channel);
    if (direction == DirectionOutput) {
        const OutputChannel& out = block.Outputs[channel];
        Strip(direction, channel).ShowChannel(name, out.Core, image.OutputEqBypass[channel] != 0, SettingLines(out));
    } else {
        const InputChannel& in = block.Inputs[channel];
        Strip(direction, channel).ShowChannel(name, in.Core, image.InputEqBypass[channel] != 0, SettingLines(in));
    }
}

void CEditor_Panel::ShowLinkText(const std::string& text) { m_link.SetWindowText(text); }

void CEditor_Panel::ShowNotice(const std::string& text) { m_notice.SetWindowText(text); }

void CEditor_Panel::SetSelected(bool selected) {
    m_bSelected = selected;
    Invalidate();
}

BOOL CEditor_Panel::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && OnTool(id)) return TRUE;
    if (id < IDC_STRIP_FIRST || id >= IDC_STRIP_FIRST + 2 * kMaxChannels) return CWnd::OnCommand(wParam, lParam);
    const int index = static_cast<int>(id - IDC_STRIP_FIRST);
    OnStripEdit(index < kMaxChannels ? DirectionInput : DirectionOutput, index % kMaxChannels, HIWORD(wParam));
    return TRUE;
}

// An edit of one strip is one change of its channel (the settings take it to the
// linked channels); the panel shows it when the settings tell it.
void CEditor_Panel::OnStripEdit(ChannelDirection direction, int channel, UINT code) {
    if (code == CChannel_Strip::STRIPN_OPEN) {
        m_channelWindows.Open(this, direction, channel);
        return;
    }
    const CChannel_Strip& strip = Strip(direction, channel);
    const char* field = code == CChannel_Strip::STRIPN_GAIN        ? "gain"
                        : code == CChannel_Strip::STRIPN_MUTE      ? "mute"
                        : code == CChannel_Strip::STRIPN_PHASE     ? "phase"
                        : code == CChannel_Strip::STRIPN_EQ_BYPASS ? "eq.bypass"
                                                                   : nullptr;
    if (!field) return;
    const std::string path =
        (direction == DirectionOutput ? "out" : "in") + std::to_string(channel + 1) + "." + field;
    const std::int64_t value = code == CChannel_Strip::STRIPN_GAIN    ? strip.GetGain()
                               : code == CChannel_Strip::STRIPN_MUTE  ? strip.GetMute()
                               : code == CChannel_Strip::STRIPN_PHASE ? strip.GetPhase()
                                                                      : strip.GetEqBypass();
    if (!m_settings.ChangeRaw(ChangeKind::Edit, *FindSetting(path), value)) ShowChannel(direction, channel);
}

LRESULT CEditor_Panel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_EDITOR_LINK) return CWnd::WindowProc(message, wParam, lParam);
    if (m_onLinkEvent) m_onLinkEvent(wParam);
    return 1;
}

void CEditor_Panel::OnPaint() {
    CPaintDC dc(this);
    CRect bar;
    GetClientRect(&bar);
    bar.bottom = kBarHeight;
    dc.FillSolidRect(bar, m_bSelected ? kSelectedBar : GetSysColor(COLOR_BTNFACE));
}
