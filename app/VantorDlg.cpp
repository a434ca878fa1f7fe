#include "VantorDlg.h"

#include "AboutDlg.h"
#include "AddAddress_Dlg.h"
#include "CH9326.h"
#include "Copy_Channel_Dlg.h"
#include "Language_Text.h"
#include "Main_Window.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/WindowDC.h"
#include "vantor/VantorResources.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

constexpr int kWindowWidth = 1366;
constexpr int kWindowHeight = 726;
constexpr UINT kNetworkPollMs = 1000;
constexpr int kCardGap = 4;
constexpr CPoint kFirstCardPoint{4, 4};
constexpr int kEditorLeft = 200;
constexpr int kEditorGap = 4;
constexpr int kMenuGap = 2;
constexpr std::uint8_t kSpeechEnhancer = 15;

// A demonstration model of the Device menu: its command, MachineType and texts.
// The codes are not in menu order.
struct ModelEntry {
    UINT command;
    std::uint16_t model;
    const char* chinese;
    const char* english;
};

constexpr std::array<ModelEntry, 21> kModels{{
    {2520, 2, "8进8出", "8X8"},
    {2521, 1, "4进8出", "4X8"},
    {2522, 9, "4进6出", "4X6"},
    {2523, 8, "4进4出", "4X4"},
    {2524, 7, "3进8出", "3X8"},
    {2525, 0, "3进6出", "3X6"},
    {2526, 6, "3进4出", "3X4"},
    {2527, 5, "2进8出", "2X8"},
    {2528, 4, "2进6出", "2X6"},
    {2529, 3, "2进4出", "2X4"},
    {2530, 15, "语音降噪器", "AI SPEECH ENHANCER)"},
    {2540, 18, "8进8出(FIR)", "8X8FIR"},
    {2541, 17, "4进8出(FIR)", "4X8FIR"},
    {2542, 25, "4进6出(FIR)", "4X6FIR"},
    {2543, 24, "4进4出(FIR)", "4X4FIR"},
    {2544, 23, "3进8出(FIR)", "3X8FIR"},
    {2545, 16, "3进6出(FIR)", "3X6FIR"},
    {2546, 22, "3进4出(FIR)", "3X4FIR"},
    {2547, 21, "2进8出(FIR)", "2X8FIR"},
    {2548, 20, "2进6出(FIR)", "2X6FIR"},
    {2549, 19, "2进4出(FIR)", "2X4FIR"},
}};

// The FIR models (2540 to 2549) have no Chinese texts of their own: in Chinese
// they keep whatever their entries hold.
bool HasChineseText(const ModelEntry& entry) { return entry.command <= 2530; }

const ModelEntry* FindModel(UINT command) {
    for (const ModelEntry& entry : kModels) {
        if (entry.command == command) return &entry;
    }
    return nullptr;
}

// Folders of the current directory that the editor library works in. A name that
// exists already, as a folder or as anything else, is left as it is; a folder
// that cannot be created is not reported.
void EnsureWorkingFolders() {
    for (const char* name : {"Preset", "PEQSet", "FirData"}) {
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(name, error))) {
            std::filesystem::create_directory(name, error);
        }
    }
}

}  // namespace

// The first processor left out of the window's full device table is told of once.
void CVantorDlg::ReportTableFull() {
    if (m_bTableFullReported) return;
    m_bTableFullReported = true;
    std::fprintf(stderr, "Vantor: the device table is full (%d devices); further processors are not added\n",
                 CDeviceS::MAX_DEVICES);
}

CVantorDlg::CVantorDlg(CWnd* parent) : CVantorDlg(UDP_Prot::DEFAULT_DESTINATION, {}, parent) {}

CVantorDlg::CVantorDlg(const platform::Ipv4Endpoint& networkDestination, SerachPort::PortLister serialPorts,
                       CWnd* parent)
    : CDialog(IDD_VANTOR_DIALOG, parent), m_udp(networkDestination), m_serialSearch(this, std::move(serialPorts)),
      m_usbSearch(this, [this] { return m_devices.AnyUsbDeviceOnline(); }) {
    m_hIcon = LoadIconResource(IDR_VANTOR_ICON);
}

// Nothing may reach a main window that is gone. The workers stop before the
// device table their questions read goes; the devices still shown are closed and
// freed here rather than left behind.
CVantorDlg::~CVantorDlg() {
    StopWorkers();
    DestroyDevices();
    if (g_pMainDlg == this) g_pMainDlg = nullptr;
}

void CVantorDlg::DestroyDevices() {
    std::lock_guard lock(m_devices.m_lock);
    while (m_devices.GetSize() > 0) {
        delete m_devices.GetAt(0);
        m_devices.RemoveAt(0);
    }
    m_pSelected = nullptr;
}

BOOL CVantorDlg::OnInitDialog() {
    m_btnDevice.SubclassDlgItem(IDC_BTN_DEVICE, this);
    m_btnPresets.SubclassDlgItem(IDC_BTN_PRESETS, this);
    m_btnGroup.SubclassDlgItem(IDC_BTN_GROUP, this);
    CDialog::OnInitDialog();
    AddAboutEntry();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    EnsureWorkingFolders();
    // Written here once, before any worker starts.
    g_pMainDlg = this;
    SetWindowPos(nullptr, 0, 0, kWindowWidth, kWindowHeight, SWP_NOMOVE | SWP_NOZORDER);
    CRect client;
    GetClientRect(&client);
    m_cardArea.Create(this, CRect(4, 4, 195, client.bottom - 4));
    PrepareCardPainting();
    OpenNetwork();
    m_serialSearch.StartSearch();
    m_usbSearch.StartSearch();
    LoadMenus();
    SetTexts();
    CH9326_GUID hidGuid;
    CH9326GetHidGuid(&hidGuid);
    return TRUE;
}

void CVantorDlg::AddAboutEntry() {
    CMenu* systemMenu = GetSystemMenu(FALSE);
    const std::string about = platform::LoadResourceString(IDS_ABOUTBOX);
    if (!systemMenu || about.empty()) return;
    systemMenu->AppendMenu(MF_SEPARATOR);
    systemMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, about);
}

// The first card made and painted costs several times what the next do: its
// template, bitmaps and fonts are loaded and its texts' glyphs drawn for the first
// time. A card made and painted here, hidden, and destroyed again pays for that
// at start-up, before discovery begins, rather than the turn that hands the first
// processor over.
void CVantorDlg::PrepareCardPainting() {
    CDevice_Dlg card;
    card.Create(IDD_DEVICE_CARD, &m_cardArea);
    card.PaintNow();
    card.DestroyWindow();
}

// Without the network, discovery over it stays off for the whole run.
void CVantorDlg::OpenNetwork() {
    if (m_udp.Open()) {
        SetTimer(TIMER_NETWORK_POLL, kNetworkPollMs);
    } else {
        MessageBox(LanguageText("打不开网络!", "Cannot open Network!"));
    }
}

// The Group menu for a speech enhancer lacks the output entry.
void CVantorDlg::LoadMenus() {
    m_menuDevice.LoadMenu(IDR_MENU_DEVICE);
    m_menuGroup.LoadMenu(IDR_MENU_GROUP);
    m_menuGroupInput.LoadMenu(IDR_MENU_GROUP);
    if (CMenu* entries = m_menuGroupInput.GetSubMenu(0)) entries->DeleteMenu(1, MF_BYPOSITION);
}

void CVantorDlg::SetTexts() {
    SetWindowText(platform::LoadResourceString(MyClass::GetLanguage_Type() ? IDS_TITLE_CHINESE : IDS_TITLE_ENGLISH));
    m_btnDevice.SetWindowText(LanguageText("设备", "Device"));
    m_btnGroup.SetWindowText(LanguageText("联调", "Group"));
    m_btnPresets.SetWindowText(LanguageText("预设", "Presets"));
}

// The device editor library sees every message first. Enter and Escape move the
// focus to the window and, like every other key, skip the dialog's keyboard
// handling, so they never close the window or press a button.
BOOL CVantorDlg::PreTranslateMessage(MSG* pMsg) {
    if (DllPreTranslateMessage(pMsg)) return TRUE;
    if (pMsg->message == WM_KEYDOWN) {
        if (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE) SetFocus();
        return FALSE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CVantorDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SEARCH_RESULT: return OnSearchResult(wParam);
    case WM_DEVICE_REMOVE: return OnDeviceRemove(reinterpret_cast<CDevice*>(wParam));
    case WM_DEVICE_SELECT: return OnDeviceSelect(reinterpret_cast<CDevice*>(wParam));
    default: return CDialog::WindowProc(message, wParam, lParam);
    }
}

// The serial worker hands its records over as a list of their own, taken here
// without waiting on its port lock. The other lists are read, not emptied: their
// transports keep and clear them; the USB worker leaves its list alone until
// SearchEnabled is set again.
LRESULT CVantorDlg::OnSearchResult(WPARAM kind) {
    switch (kind) {
    case TransportSerial: AddFoundDevices(m_serialSearch.TakeSearchResult()); break;
    case TransportUsb:
        AddFoundDevices(m_usbSearch.GetSearchList());
        m_usbSearch.SearchEnabled = true;
        break;
    case TransportNetwork: AddFoundDevices(m_udp.GetSearchList()); break;
    default: break;
    }
    return 1;
}

// The records are copied: their list is cleared by its transport once the handler
// returns, and devices are removed meanwhile without touching what waits here.
void CVantorDlg::AddFoundDevices(const SearchList& list) {
    for (std::size_t i = 0; i < list.GetCount(); ++i) {
        const FoundDeviceRecord* record = list.GetAt(i);
        if (!record || IsKnownOrPending(*record)) continue;
        if (HasRoomForFound()) {
            m_pendingFound.push_back(*record);
        } else {
            ReportTableFull();
        }
    }
    AddPendingFoundDevices();
}

bool CVantorDlg::IsKnownOrPending(const FoundDeviceRecord& record) const {
    return m_devices.FindDevice(record) ||
           std::any_of(m_pendingFound.begin(), m_pendingFound.end(),
                       [&](const FoundDeviceRecord& pending) { return pending.Info.IsSameDevice(record.Info); });
}

bool CVantorDlg::HasRoomForFound() const {
    return m_devices.GetSize() + static_cast<int>(m_pendingFound.size()) < CDeviceS::MAX_DEVICES;
}

// At least one device per turn, then as many as fit in the budget: the next one
// is begun only while the slowest of this turn would still fit. The rest waits for
// a timer, so the turns take their place among the other timers and messages (a
// posted message would come before the timers every time). A network tick hands
// its answers over after reading them, in the same turn: the reading counts
// against the budget.
void CVantorDlg::AddPendingFoundDevices() {
    const std::uint64_t start = m_nTickBegun ? m_nTickBegun : platform::ClockNow();
    std::uint64_t slowest = 0;
    while (!m_pendingFound.empty()) {
        const std::uint64_t begun = platform::ClockNow();
        const FoundDeviceRecord record = m_pendingFound.front();
        m_pendingFound.pop_front();
        AddFoundDevice(record);
        const std::uint64_t now = platform::ClockNow();
        slowest = std::max(slowest, now - begun);
        if (now - start + slowest > FOUND_DEVICES_BUDGET_MS) break;
    }
    if (!m_pendingFound.empty()) SetTimer(TIMER_FOUND_DEVICES, 1);
}

// Taken from the last card where it stands, so a column that was scrolled (down or
// sideways) goes on without a gap or an overlap.
CPoint CVantorDlg::NextCardPoint() const {
    const int count = m_cardArea.GetCardCount();
    if (count == 0) return kFirstCardPoint;
    const CRect last = m_cardArea.GetCardRect(count - 1);
    return CPoint(last.left, last.bottom + kCardGap);
}

// A new device with its card under the last one, bound to its editor.
void CVantorDlg::NewDevice() {
    m_pNewDevice = new CDevice;
    CDevice_Dlg& card = m_pNewDevice->GetCard();
    const CPoint next = NextCardPoint();
    m_cardArea.AddCard(&card, IDD_DEVICE_CARD, next.x, next.y);
    card.SetDevice(m_pNewDevice);
    card.SetPortLocks({&m_serialSearch.PortLock, &m_usbSearch.PortLock});
    m_pNewDevice->Bind(EditorOrigin());
}

// The editors' windows fill the client area right of the card column and below the
// button row, so the buttons and their menus stay within reach of a selected device.
CPoint CVantorDlg::EditorOrigin() const {
    int bottom = 0;
    for (const CButton* button : {&m_btnDevice, &m_btnPresets, &m_btnGroup}) {
        CRect rect;
        button->GetWindowRect(&rect);
        ScreenToClient(&rect);
        bottom = std::max(bottom, rect.bottom);
    }
    return CPoint(kEditorLeft, bottom + kEditorGap);
}

// A card within sight of the card area is painted here, inside the turn that made
// it and so on the continuation's clock; left to the next repaint, the cards of a
// whole turn would be painted at once after it, beyond the turn's budget. Cards
// below the area's edge are painted only once scrolled into view.
void CVantorDlg::ShowNewDevice() {
    CDevice_Dlg& card = m_pNewDevice->GetCard();
    card.Refresh();
    card.ShowWindow(SW_SHOW);
    if (m_cardArea.IsCardInView(m_cardArea.GetCardCount() - 1)) card.PaintNow();
}

// Not selected: its editor stays hidden until its card is clicked.
void CVantorDlg::AddDemoDevice(std::uint16_t model) {
    if (m_devices.IsFull()) return;
    NewDevice();
    m_pNewDevice->GetEditor().SetMachine_Type(model);
    m_devices.AddDevice(m_pNewDevice);
    ShowNewDevice();
}

// The first record of a processor wins: later ones, over whatever transport,
// change nothing of the known device.
void CVantorDlg::AddFoundDevice(const FoundDeviceRecord& record) {
    if (m_devices.FindDevice(record)) return;
    if (m_devices.IsFull()) {
        ReportTableFull();
        return;
    }
    NewDevice();
    DeviceData& data = *m_pNewDevice->GetData();
    data.Found = 1;
    record.CopyInfoRun(data.Info);
    std::copy(std::begin(record.SerialPort), std::end(record.SerialPort), data.SerialPort);
    std::copy(std::begin(record.UsbPath), std::end(record.UsbPath), data.UsbPath);
    data.UsbPathLength = record.UsbPathLength;
    data.Transport = record.Transport;
    m_pNewDevice->GetEditor().UpData_Machine_Type();
    m_devices.AddDevice(m_pNewDevice);
    ShowNewDevice();
}

// The card area and the table list the devices in the same order, so one index
// serves both.
LRESULT CVantorDlg::OnDeviceRemove(CDevice* device) {
    for (int i = 0; i < m_devices.GetSize(); ++i) {
        if (m_devices.GetAt(i) != device) continue;
        m_cardArea.RemoveCard(i);
        {
            std::lock_guard lock(m_devices.m_lock);
            delete device;
            m_devices.RemoveAt(i);
        }
        if (m_pSelected == device) m_pSelected = nullptr;
        break;
    }
    return 1;
}

LRESULT CVantorDlg::OnDeviceSelect(CDevice* device) {
    if (m_pSelected) m_pSelected->Select(0);
    m_pSelected = device;
    if (m_pSelected) m_pSelected->Select(1);
    return 1;
}

BOOL CVantorDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && OnMenuCommand(LOWORD(wParam))) return TRUE;
    return CDialog::OnCommand(wParam, lParam);
}

// The buttons' clicks and the menus' commands; false for any other id.
bool CVantorDlg::OnMenuCommand(UINT id) {
    if (const ModelEntry* entry = FindModel(id)) {
        AddDemoDevice(entry->model);
        return true;
    }
    MyClass* editor = m_pSelected ? &m_pSelected->GetEditor() : nullptr;
    switch (id) {
    case IDC_BTN_DEVICE: OnDeviceButton(); return true;
    case IDC_BTN_GROUP: OnGroupButton(); return true;
    case IDC_BTN_PRESETS:
        if (editor) editor->Show_Program();
        return true;
    case ID_DEVICE_MANAGE:
        if (editor) editor->Show_Dev_MGT();
        return true;
    case ID_CHANNEL_MANAGE:
        if (editor) editor->Show_Channel_MGT();
        return true;
    case ID_INPUT_GROUP:
        if (editor) editor->Show_InPut_Link();
        return true;
    case ID_OUTPUT_GROUP:
        if (editor) editor->Show_OutPut_Link();
        return true;
    case ID_CHANNEL_COPY:
        // Only with the selected device's link up; the dialog lists the online devices.
        if (m_devices.BuildOnlineList() && m_devices.AnySelectedOnline()) CCopy_Channel_Dlg(m_devices, this).DoModal();
        return true;
    case ID_ADD_BY_ADDRESS: CAddAddress_Dlg(m_udp, this).DoModal(); return true;
    default: return false;
    }
}

void CVantorDlg::OnDeviceButton() {
    SetDeviceMenuTexts();
    ShowMenuBelow(*m_menuDevice.GetSubMenu(0), m_btnDevice);
}

void CVantorDlg::OnGroupButton() {
    if (!m_pSelected) return;
    SetGroupMenuTexts();
    const bool inputOnly = m_pSelected->GetEditor().Get_Machine_Type() == kSpeechEnhancer;
    ShowMenuBelow(*(inputOnly ? m_menuGroupInput : m_menuGroup).GetSubMenu(0), m_btnGroup);
}

// The menu's left edge at the button's, its top 2 pixels below the button.
void CVantorDlg::ShowMenuBelow(CMenu& menu, const CWnd& button) {
    CRect rect;
    button.GetWindowRect(&rect);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, rect.left, rect.bottom + kMenuGap, this);
}

void CVantorDlg::SetDeviceMenuTexts() {
    CMenu& entries = *m_menuDevice.GetSubMenu(0);
    const bool chinese = MyClass::GetLanguage_Type() != 0;
    entries.ModifyMenu(0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(entries.GetSubMenu(0)),
                       LanguageText("设备演示", "Device demo"));
    for (const ModelEntry& entry : kModels) {
        if (chinese && !HasChineseText(entry)) continue;
        entries.ModifyMenu(entry.command, MF_BYCOMMAND | MF_STRING, entry.command, chinese ? entry.chinese : entry.english);
    }
    entries.ModifyMenu(ID_DEVICE_MANAGE, MF_BYCOMMAND, ID_DEVICE_MANAGE, LanguageText("设备管理", "Device Manage"));
    entries.ModifyMenu(ID_CHANNEL_MANAGE, MF_BYCOMMAND, ID_CHANNEL_MANAGE, LanguageText("通道管理", "Channel Manage"));
    entries.ModifyMenu(ID_CHANNEL_COPY, MF_BYCOMMAND, ID_CHANNEL_COPY, LanguageText("通道拷贝", "Channel Copy"));
    entries.ModifyMenu(ID_ADD_BY_ADDRESS, MF_BYCOMMAND, ID_ADD_BY_ADDRESS,
                       LanguageText("按地址添加…", "Add by address…"));
}

void CVantorDlg::SetGroupMenuTexts() {
    const char* input = LanguageText("输入联调", "Input->Group");
    m_menuGroup.ModifyMenu(ID_INPUT_GROUP, MF_BYCOMMAND, ID_INPUT_GROUP, input);
    m_menuGroup.ModifyMenu(ID_OUTPUT_GROUP, MF_BYCOMMAND, ID_OUTPUT_GROUP, LanguageText("输出联调", "Output->Group"));
    m_menuGroupInput.ModifyMenu(ID_INPUT_GROUP, MF_BYCOMMAND, ID_INPUT_GROUP, input);
}

void CVantorDlg::OnSysCommand(UINT id, LPARAM lParam) {
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about(this);
        about.DoModal();
        return;
    }
    CDialog::OnSysCommand(id, lParam);
}

void CVantorDlg::OnTimer(UINT_PTR id) {
    if (id == TIMER_NETWORK_POLL) PollNetwork();
    if (id == TIMER_FOUND_DEVICES) {
        KillTimer(id);
        AddPendingFoundDevices();
    }
    CDialog::OnTimer(id);
}

void CVantorDlg::PollNetwork() {
    m_nTickBegun = platform::ClockNow();
    m_udp.Poll();
    m_nTickBegun = 0;
}

// The serial worker is waited for before the USB worker is stopped.
void CVantorDlg::StopWorkers() {
    m_serialSearch.StopSearch();
    m_usbSearch.StopSearch();
}

void CVantorDlg::OnClose() {
    StopWorkers();
    CDialog::OnClose();
}

// However the window ends (a close, or its modal run ended by EndDialog), the
// workers are gone before the window is: they post to it.
void CVantorDlg::OnDestroy() {
    StopWorkers();
    CDialog::OnDestroy();
}

void CVantorDlg::OnPaint() {
    if (IsIconic()) PaintMinimisedIcon(this, m_hIcon);
    else CDialog::OnPaint();
}

HICON CVantorDlg::OnQueryDragIcon() { return m_hIcon; }
