#include "Device_Dlg.h"

#include "ControlMessages.h"
#include "Device_Fields.h"
#include "Editor_Messages.h"
#include "Language_Text.h"
#include "Main_Window.h"
#include "MyClass.h"
#include "vantor/VantorResources.h"

#include <cstdio>

namespace {

constexpr int kLevelMin = 0;
constexpr int kLevelMax = 750;

std::string GroupText(unsigned group) {
    char text[32];
    std::snprintf(text, sizeof text, LanguageText("分组：%u", "Group:%u"), group);
    return text;
}

}  // namespace

BOOL CDevice_Dlg::OnInitDialog() {
    m_stPort.SubclassDlgItem(IDC_CARD_PORT, this);
    m_frame.SubclassDlgItem(IDC_CARD_FRAME, this);
    m_slider.SubclassDlgItem(IDC_CARD_SLIDER, this);
    m_stLocation.SubclassDlgItem(IDC_CARD_LOCATION, this);
    m_stName.SubclassDlgItem(IDC_CARD_NAME, this);
    m_stGroup.SubclassDlgItem(IDC_CARD_GROUP, this);
    m_address.SubclassDlgItem(IDC_CARD_ADDRESS, this);
    m_level.SubclassDlgItem(IDC_CARD_LEVEL, this);
    m_btnMute.SubclassDlgItem(IDC_CARD_MUTE, this);
    m_btnClose.SubclassDlgItem(IDC_CARD_CLOSE, this);
    m_btnLink.SubclassDlgItem(IDC_CARD_LINK, this);
    CDialog::OnInitDialog();
    m_pData = nullptr;
    m_pDevice = nullptr;
    m_bSelected = 0;
    EnableLevelControls(FALSE);
    SetupControls();
    SetLabels();
    return TRUE;
}

void CDevice_Dlg::SetupControls() {
    m_btnMute.LoadBitmaps(IDB_MUTE_OFF, IDB_MUTE_OFF, IDB_MUTE_OFF, IDB_MUTE_ON, IDB_MUTE_ON, IDB_MUTE_ON);
    m_btnMute.SetDisabledBitmaps(IDB_MUTE_OFF, IDB_MUTE_ON);
    m_btnClose.LoadBitmaps(IDB_CLOSE, IDB_CLOSE_HOT, IDB_CLOSE_HOT, IDB_CLOSE_HOT, IDB_CLOSE_HOT, IDB_CLOSE_HOT);
    // Raw 0 to 750 shows as -60.0 to 15.0.
    m_level.SetType(CNumEdit::NUMTYPE_LINEAR, "");
    m_level.SetRange(kLevelMin, kLevelMax, 1);
    m_level.SetScale(0.1);
    m_level.SetOffset(60.0);
    m_slider.SetTrackBitmaps(IDB_SLIDER_TRACK, IDB_SLIDER_LIT, FALSE, CBitmapSlider::CLR_FROM_PIXEL, 0, 0);
    m_slider.SetKnobBitmaps(IDB_SLIDER_KNOB, IDB_SLIDER_KNOB_LIT, FALSE, CBitmapSlider::CLR_FROM_PIXEL, 0, 0);
    m_slider.SetRange(kLevelMin, kLevelMax, FALSE);
}

void CDevice_Dlg::SetLabels() {
    m_stName.SetWindowText(LanguageText("名称：", "Name:"));
    m_stLocation.SetWindowText(LanguageText("位置：", "Location:"));
    m_stGroup.SetWindowText(LanguageText("分组：", "Group:"));
    UpdateLinkText();
}

void CDevice_Dlg::UpdateLinkText() {
    m_btnLink.SetWindowText(m_btnLink.GetActive() ? LanguageText("已连接", "Online") : LanguageText("未连接", "Offline"));
}

// The one place the card shows the link: the button's state and caption and the
// level controls, whether the link came up, failed to, or was lost later.
void CDevice_Dlg::ShowLinkState(bool up) {
    m_btnLink.SetActive(up);
    UpdateLinkText();
    EnableLevelControls(up);
}

// While the editor brings the link up: no level controls yet.
void CDevice_Dlg::ShowLinking() {
    m_btnLink.SetActive(FALSE);
    m_btnLink.SetWindowText(LanguageText("连接中", "Linking"));
    EnableLevelControls(FALSE);
}

// The processor's switch and level, as the editor read them into DeviceData.
void CDevice_Dlg::ShowLevel() {
    const DeviceInfoBlock info = ReadInfoBlock(*m_pData);
    m_btnMute.SetChecked(info.CardSwitch != 0);
    m_level.SetValue(info.GetCardLevel());
    m_slider.SetPos(info.GetCardLevel());
}

void CDevice_Dlg::SetData(DeviceData* data, MyClass* editor) {
    m_pData = data;
    m_pEditor = editor;
}

// A device added from the model menu (transport 0) keeps its bare labels.
void CDevice_Dlg::Refresh() {
    if (!m_pData) return;
    if (m_pData->Transport == 0) {
        m_address.ShowWindow(SW_SHOW);
        m_stPort.ShowWindow(SW_HIDE);
        return;
    }
    WriteTexts();
    ShowAddress();
    if (m_pData->Transport == TransportNetwork) {
        m_address.ShowWindow(SW_SHOW);
        m_stPort.ShowWindow(SW_HIDE);
    } else {
        ShowPortLine();
    }
    ShowLevel();
}

void CDevice_Dlg::PaintNow() { RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }

void CDevice_Dlg::WriteTexts() {
    const DeviceInfoBlock info = ReadInfoBlock(*m_pData);
    m_stName.SetWindowText(LanguageText("名称:", "Name:") + info.GetNameText());
    m_stLocation.SetWindowText(LanguageText("位置:", "Location:") + info.GetLocationText());
    m_stGroup.SetWindowText(GroupText(info.Group));
}

void CDevice_Dlg::ShowAddress() {
    const DeviceInfoBlock info = ReadInfoBlock(*m_pData);
    m_address.SetAddress(info.IpAddress[0], info.IpAddress[1], info.IpAddress[2], info.IpAddress[3]);
}

// Serial and USB devices show their port line in place of the address control;
// other transports leave both as they are.
void CDevice_Dlg::ShowPortLine() {
    const char* opening = nullptr;
    if (m_pData->Transport == TransportSerial) opening = LanguageText("串口[", "Serial[");
    if (m_pData->Transport == TransportUsb) opening = "USB[";
    if (!opening) return;
    m_address.ShowWindow(SW_HIDE);
    m_stPort.SetWindowText(opening + ReadInfoBlock(*m_pData).GetAddressText() + "]");
    m_stPort.ShowWindow(SW_SHOW);
}

void CDevice_Dlg::EnableLevelControls(BOOL enable) {
    m_btnMute.EnableWindow(enable);
    m_level.EnableWindow(enable);
    m_slider.Enable(enable);
}

void CDevice_Dlg::MarkSelected(int selected) {
    m_bSelected = selected;
    m_frame.SetSelected(selected);
    if (m_pEditor) m_pEditor->SetSel_Device_Static(selected);
}

// The main window deselects the previous device and selects this one before the
// send returns.
void CDevice_Dlg::RequestSelect() {
    if (m_bSelected || !g_pMainDlg) return;
    g_pMainDlg->SendMessage(WM_DEVICE_SELECT, reinterpret_cast<WPARAM>(m_pDevice), 0);
}

LRESULT CDevice_Dlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_BUTTON_CLICKED: OnButtonClicked(static_cast<UINT>(wParam)); return 1;
    case WM_NUMEDIT_CHANGED:
        if (static_cast<UINT>(lParam) == IDC_CARD_LEVEL) OnLevelTyped();
        return 1;
    case WM_SLIDER_MOVING:
    case WM_SLIDER_MOVED:
        if (static_cast<UINT>(wParam) == IDC_CARD_SLIDER) OnSliderMoved();
        return 1;
    case WM_LINK_STATE: OnLinkState(lParam); return 1;
    case WM_DEVICE_TEXTS:
        if (m_pData) WriteTexts();
        return 1;
    default: return CDialog::WindowProc(message, wParam, lParam);
    }
}

void CDevice_Dlg::OnButtonClicked(UINT id) {
    switch (id) {
    case IDC_CARD_MUTE: ToggleMute(); break;
    case IDC_CARD_LINK: Link(); break;
    case IDC_CARD_CLOSE:
        // Posted: this handler returns before the device, and this card, go.
        if (m_pEditor) m_pEditor->CloseConnect();
        if (g_pMainDlg) g_pMainDlg->PostMessage(WM_DEVICE_REMOVE, reinterpret_cast<WPARAM>(m_pDevice), 0);
        break;
    default: break;
    }
}

void CDevice_Dlg::ToggleMute() {
    RequestSelect();
    if (!m_pData) return;
    const std::uint8_t on = ReadCardSwitch(*m_pData) == 0 ? 1 : 0;
    m_btnMute.SetChecked(on);
    WriteCardSwitch(*m_pData, on);
    if (m_pEditor) m_pEditor->UpData_Card_State();
}

// The editor's link holds the transport's port lock whenever it uses the port or
// bridge, so that transport's discovery worker never uses it meanwhile. The
// connect returns at once; WM_LINK_STATE tells how it ended.
void CDevice_Dlg::Link() {
    RequestSelect();
    if (!m_pEditor) return;
    m_strLinkAddress = m_address.GetWindowText();
    m_pEditor->Set_Port_Lock(TransportLock());
    // A connect that cannot start leaves no link, even where one was up before it.
    if (m_pEditor->OpenConnect(m_strLinkAddress, &m_btnLink) != 0) {
        ShowLinking();
    } else {
        ShowLinkState(false);
    }
}

std::recursive_mutex* CDevice_Dlg::TransportLock() const {
    if (!m_pData) return nullptr;
    if (m_pData->Transport == TransportSerial) return m_locks.pSerial;
    if (m_pData->Transport == TransportUsb) return m_locks.pUsb;
    return nullptr;
}

void CDevice_Dlg::OnLevelTyped() {
    const int level = m_level.GetValue();
    m_slider.SetPos(level);
    SetLevel(level);
}

void CDevice_Dlg::OnSliderMoved() {
    const int level = m_slider.GetPos();
    m_level.SetValue(level);
    SetLevel(level);
}

void CDevice_Dlg::SetLevel(int level) {
    if (!m_pData) return;
    WriteCardLevel(*m_pData, static_cast<std::uint16_t>(level));
    if (m_pEditor) m_pEditor->UpData_Card_State();
}

// The editor reports the link coming up (the processor's settings read, its
// switch and level among them) and going down whenever it is lost or closed.
void CDevice_Dlg::OnLinkState(LPARAM up) {
    ShowLinkState(up != 0);
    if (!m_pData) return;
    ShowAddress();
    if (m_pData->Transport != 0) ShowPortLine();
    if (up) ShowLevel();
}

// Enter and Escape move the focus to the card and skip the dialog's keyboard
// handling; a press anywhere on the card but its close button selects the device.
BOOL CDevice_Dlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        SetFocus();
        return FALSE;
    }
    if (pMsg->message == WM_LBUTTONDOWN && pMsg->hwnd != m_btnClose.GetSafeHwnd()) RequestSelect();
    return CDialog::PreTranslateMessage(pMsg);
}
