#include "Copy_Channel_Dlg.h"

#include "DataConver_Names.h"
#include "DataConver_Text.h"
#include "Device.h"
#include "DeviceS.h"
#include "Language_Text.h"
#include "vantor/VantorResources.h"

#include <algorithm>
#include <iterator>

Public_CHannel_Copy_Data g_CopyChannelData{};

namespace {

constexpr int kInParamBoxes = 11;  // 1042 to 1052
constexpr int kOutParamBoxes = 9;  // 1042 to 1050: no feedback suppression, no dynamic equaliser
constexpr UINT kLastParamBox = IDC_COPY_PARAM_FIRST + kParamCount - 1;
constexpr UINT kLastTargetBox = IDC_COPY_TARGET_FIRST + kChannelCount - 1;

bool AnySet(const std::int32_t (&flags)[kParamCount]) {
    return std::any_of(std::begin(flags), std::end(flags), [](std::int32_t f) { return f != 0; });
}

// A device index outside the online list (nothing selected) gives no device: its
// lists stay empty and a copy sends nothing.
CDevice* OnlineDeviceAt(CDeviceS& devices, int index) {
    return index >= 0 && index < devices.GetOnlineCount() ? devices.GetOnlineDevice(index) : nullptr;
}

}  // namespace

void ResetCopyData() { g_CopyChannelData = Public_CHannel_Copy_Data{}; }
bool AnyInParam() { return AnySet(g_CopyChannelData.InParams); }
bool AnyOutParam() { return AnySet(g_CopyChannelData.OutParams); }

CCopy_Channel_Dlg::CCopy_Channel_Dlg(CDeviceS& devices, CWnd* parent)
    : CDialog(IDD_COPY_CHANNEL, parent), m_devices(devices) {}

BOOL CCopy_Channel_Dlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetChecked(IDC_COPY_INPUT, m_nDirection == 0);
    SetChecked(IDC_COPY_OUTPUT, m_nDirection == 1);
    ResetCopyData();
    g_CopyChannelData.Mode = m_nDirection;
    SetCaptions();
    FillDeviceLists();
    return TRUE;
}

void CCopy_Channel_Dlg::SetCaptions() {
    struct Caption {
        UINT id;
        const char* chinese;
        const char* english;
    };
    static const Caption captions[] = {
        {IDC_COPY_DIR_LABEL, "输入 / 输出", "Input / Output"},
        {IDC_COPY_INPUT, "输入", "Input"},
        {IDC_COPY_OUTPUT, "输出", "Output"},
        {IDC_COPY_SRC_DEVICE_LABEL, "请选择源设备", "Source Device"},
        {IDC_COPY_DST_DEVICE_LABEL, "请选择目标设备", "Target Device"},
        {IDC_COPY_SRC_CHANNEL_LABEL, "请选择源通道", "Source Channel"},
        {IDC_COPY_TARGETS_LABEL, "请选择目标通道", "Target Channels"},
        {IDC_COPY_PARAMS_LABEL, "请选择要拷贝的参数", "Paramenters"},
        {IDC_COPY_ALL_TARGETS, "全选", "All"},
        {IDC_COPY_ALL_PARAMS, "全选", "All"},
        {IDOK, "拷贝", "Copy"},
        {IDCANCEL, "关闭", "Close"},
    };
    SetWindowText(LanguageText("通道拷贝", "Channel Copy"));
    for (const Caption& c : captions) SetDlgItemText(static_cast<int>(c.id), LanguageText(c.chinese, c.english));
    for (int k = 0; k < kParamCount; ++k) {
        SetDlgItemText(static_cast<int>(IDC_COPY_PARAM_FIRST) + k, Get_Param_Name(k, MyClass::GetLanguage_Type()));
    }
}

void CCopy_Channel_Dlg::FillDeviceLists() {
    CComboBox* src = List(IDC_COPY_SRC_DEVICE);
    CComboBox* dst = List(IDC_COPY_DST_DEVICE);
    src->ResetContent();
    dst->ResetContent();
    for (int i = 0; i < m_devices.GetOnlineCount(); ++i) {
        CDevice* device = m_devices.GetOnlineDevice(i);
        std::string text = device->GetNameText();
        if (text.empty()) text = "Device";
        text += "[" + device->GetAddressText() + "]";
        src->AddString(text);
        dst->AddString(text);
    }
    m_nSrcIndex = m_nDstIndex = m_devices.GetSelectedOnlineIndex();
    m_nSrcChannel = 0;
    src->SetCurSel(m_nSrcIndex);
    dst->SetCurSel(m_nDstIndex);
    FillSourceChannels();
    SetTargetDevice();
}

void CCopy_Channel_Dlg::FillSourceChannels() {
    m_pSrcDevice = OnlineDeviceAt(m_devices, m_nSrcIndex);
    m_pSrcData = m_pSrcDevice ? m_pSrcDevice->GetData() : nullptr;
    CComboBox* list = List(IDC_COPY_SRC_CHANNEL);
    list->ResetContent();
    int count = 0;
    if (m_pSrcData) count = g_CopyChannelData.Mode == 1 ? m_pSrcData->OutputCount : m_pSrcData->InputCount;
    for (int c = 0; c < std::min(count, kChannelCount); ++c) list->AddString(SourceChannelName(c));
    if (m_nSrcChannel < 0 || m_nSrcChannel >= list->GetCount()) m_nSrcChannel = 0;
    list->SetCurSel(m_nSrcChannel);
}

void CCopy_Channel_Dlg::SetTargetDevice() {
    m_pDstDevice = OnlineDeviceAt(m_devices, m_nDstIndex);
    m_pDstData = m_pDstDevice ? m_pDstDevice->GetData() : nullptr;
    ShowTargetChannels();
}

void CCopy_Channel_Dlg::ShowTargetChannels() {
    if (m_nDirection == 1) ShowTargetChannels_Out();
    else ShowTargetChannels_In();
}

void CCopy_Channel_Dlg::ShowTargetChannels_In() {
    ShowTargetBoxes(TargetCount());
    SetDlgItemText(static_cast<int>(IDC_COPY_PARAM_FIRST) + 8, LanguageText("噪声门", "NosieGate"));
    ShowItem(IDC_COPY_PARAM_FIRST + 9, true);
    ShowItem(IDC_COPY_PARAM_FIRST + 10, true);
}

void CCopy_Channel_Dlg::ShowTargetChannels_Out() {
    ShowTargetBoxes(TargetCount());
    SetDlgItemText(static_cast<int>(IDC_COPY_PARAM_FIRST) + 8, LanguageText("限幅器", "Limit"));
    ShowItem(IDC_COPY_PARAM_FIRST + 9, false);
    ShowItem(IDC_COPY_PARAM_FIRST + 10, false);
}

// The first nCount boxes carry the source's channel names and keep their state; the
// rest are unchecked, emptied and hidden.
void CCopy_Channel_Dlg::ShowTargetBoxes(int nCount) {
    for (int c = 0; c < kChannelCount; ++c) {
        const UINT id = IDC_COPY_TARGET_FIRST + static_cast<UINT>(c);
        const bool shown = c < nCount;
        if (!shown) SetChecked(id, false);
        SetDlgItemText(static_cast<int>(id), shown ? SourceChannelName(c) : std::string());
        ShowItem(id, shown);
    }
}

std::string CCopy_Channel_Dlg::SourceChannelName(int c) const {
    const bool output = g_CopyChannelData.Mode == 1;
    std::string name;
    if (m_pSrcData) name = Get_Fixed_String(output ? m_pSrcData->OutputNames[c] : m_pSrcData->InputNames[c], kChannelNameWidth);
    if (name.empty()) name = output ? OutChannelNames[c] : InChannelNames[c];
    return name;
}

BOOL CCopy_Channel_Dlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        if (id == IDC_COPY_INPUT || id == IDC_COPY_OUTPUT) OnDirection();
        else if (id == IDC_COPY_ALL_TARGETS) OnAllTargets();
        else if (id >= IDC_COPY_TARGET_FIRST && id <= kLastTargetBox) OnTargetChannel();
        else if (id == IDC_COPY_ALL_PARAMS) OnAllParams();
        else if (id >= IDC_COPY_PARAM_FIRST && id <= kLastParamBox) OnParam();
    } else if (code == CBN_SELCHANGE) {
        if (id == IDC_COPY_SRC_DEVICE) OnSrcDeviceChange();
        else if (id == IDC_COPY_DST_DEVICE) OnDstDeviceChange();
        else if (id == IDC_COPY_SRC_CHANNEL) m_nSrcChannel = List(IDC_COPY_SRC_CHANNEL)->GetCurSel();
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CCopy_Channel_Dlg::OnDirection() {
    m_nDirection = ReadDirection();
    if (m_nDirection == g_CopyChannelData.Mode) return;
    g_CopyChannelData.Mode = m_nDirection;
    ShowTargetChannels();
    FillSourceChannels();
}

void CCopy_Channel_Dlg::OnSrcDeviceChange() {
    const int selected = List(IDC_COPY_SRC_DEVICE)->GetCurSel();
    if (selected == m_nSrcIndex) return;
    m_nSrcIndex = selected;
    FillSourceChannels();
}

void CCopy_Channel_Dlg::OnDstDeviceChange() {
    const int selected = List(IDC_COPY_DST_DEVICE)->GetCurSel();
    if (selected == m_nDstIndex) return;
    m_nDstIndex = selected;
    SetTargetDevice();
}

void CCopy_Channel_Dlg::OnAllTargets() { CheckRange(IDC_COPY_TARGET_FIRST, TargetCount(), IsChecked(IDC_COPY_ALL_TARGETS)); }

void CCopy_Channel_Dlg::OnTargetChannel() {
    SetChecked(IDC_COPY_ALL_TARGETS, AllChecked(IDC_COPY_TARGET_FIRST, TargetCount()));
}

void CCopy_Channel_Dlg::OnAllParams() { CheckRange(IDC_COPY_PARAM_FIRST, ParamBoxCount(), IsChecked(IDC_COPY_ALL_PARAMS)); }

void CCopy_Channel_Dlg::OnParam() { SetChecked(IDC_COPY_ALL_PARAMS, AllChecked(IDC_COPY_PARAM_FIRST, ParamBoxCount())); }

void CCopy_Channel_Dlg::OnOK() {
    m_nDirection = ReadDirection();
    Public_CHannel_Copy_Data& copy = g_CopyChannelData;
    copy.Mode = m_nDirection;
    copy.SourceBlock = m_pSrcData ? m_pSrcData->ChannelParams : nullptr;
    copy.TargetBlock = m_pDstData ? m_pDstData->ChannelParams : nullptr;
    const bool output = m_nDirection == 1;
    std::int32_t* params = output ? copy.OutParams : copy.InParams;
    for (int k = 0; k < kParamCount; ++k) params[k] = IsChecked(IDC_COPY_PARAM_FIRST + static_cast<UINT>(k)) ? 1 : 0;
    if (output) copy.OutParams[9] = copy.OutParams[10] = 0;
    if ((output ? AnyOutParam() : AnyInParam()) && m_pDstDevice) {
        (output ? copy.OutSourceChannel : copy.InSourceChannel) = List(IDC_COPY_SRC_CHANNEL)->GetCurSel();
        std::int32_t* targets = output ? copy.OutTargets : copy.InTargets;
        for (int c = 0; c < TargetCount(); ++c) targets[c] = IsChecked(IDC_COPY_TARGET_FIRST + static_cast<UINT>(c)) ? 1 : 0;
        m_pDstDevice->GetEditor().UpData_Channel_Data(&copy);
    }
    EndDialog(IDOK);
}

// Enter and Escape neither copy nor close: the dialog takes the focus instead.
BOOL CCopy_Channel_Dlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        SetFocus();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

int CCopy_Channel_Dlg::ReadDirection() const { return IsChecked(IDC_COPY_OUTPUT) ? 1 : 0; }

// The target's channel count in the dialog's direction, at most the eight boxes.
int CCopy_Channel_Dlg::TargetCount() const {
    if (!m_pDstData) return 0;
    return std::min<int>(m_nDirection == 1 ? m_pDstData->OutputCount : m_pDstData->InputCount, kChannelCount);
}

int CCopy_Channel_Dlg::ParamBoxCount() const { return m_nDirection == 1 ? kOutParamBoxes : kInParamBoxes; }

bool CCopy_Channel_Dlg::IsChecked(UINT id) const {
    return static_cast<CButton*>(GetDlgItem(static_cast<int>(id)))->GetCheck() == BST_CHECKED;
}

void CCopy_Channel_Dlg::SetChecked(UINT id, bool checked) {
    static_cast<CButton*>(GetDlgItem(static_cast<int>(id)))->SetCheck(checked ? BST_CHECKED : BST_UNCHECKED);
}

bool CCopy_Channel_Dlg::AllChecked(UINT first, int count) const {
    for (int i = 0; i < count; ++i) {
        if (!IsChecked(first + static_cast<UINT>(i))) return false;
    }
    return true;
}

void CCopy_Channel_Dlg::CheckRange(UINT first, int count, bool checked) {
    for (int i = 0; i < count; ++i) SetChecked(first + static_cast<UINT>(i), checked);
}

void CCopy_Channel_Dlg::ShowItem(UINT id, bool show) { GetDlgItem(static_cast<int>(id))->ShowWindow(show ? SW_SHOW : SW_HIDE); }

CComboBox* CCopy_Channel_Dlg::List(UINT id) const { return static_cast<CComboBox*>(GetDlgItem(static_cast<int>(id))); }
