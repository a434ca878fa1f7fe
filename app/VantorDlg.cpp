#include "VantorDlg.h"

#include "AboutDlg.h"
#include "CH9326.h"
#include "Main_Window.h"
#include "platform/App.h"
#include "platform/WindowDC.h"
#include "vantor/VantorResources.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

constexpr int kWindowWidth = 1366;
constexpr int kWindowHeight = 726;
constexpr UINT kNetworkPollMs = 1000;

// The text in the interface language, asked anew every time.
const char* Tr(const char* chinese, const char* english) { return MyClass::GetLanguage_Type() ? chinese : english; }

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

CVantorDlg::CVantorDlg(CWnd* parent) : CVantorDlg(UDP_Prot::DEFAULT_DESTINATION, parent) {}

CVantorDlg::CVantorDlg(const platform::Ipv4Endpoint& networkDestination, CWnd* parent)
    : CDialog(IDD_VANTOR_DIALOG, parent), m_udp(networkDestination), m_serialSearch(this), m_usbSearch(this, {}) {
    m_hIcon = LoadIconResource(IDR_VANTOR_ICON);
}

// Nothing may reach a main window that is gone.
CVantorDlg::~CVantorDlg() {
    if (g_pMainDlg == this) g_pMainDlg = nullptr;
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
    // The card area's column; its window comes with the device cards.
    m_rcCardArea = CRect(4, 4, 195, client.bottom - 4);
    m_ptNextCard = CPoint(4, 4);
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

// Without the network, discovery over it stays off for the whole run.
void CVantorDlg::OpenNetwork() {
    if (m_udp.Open()) {
        SetTimer(TIMER_NETWORK_POLL, kNetworkPollMs);
    } else {
        MessageBox(Tr("打不开网络!", "Cannot open Network!"));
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
    m_btnDevice.SetWindowText(Tr("设备", "Device"));
    m_btnGroup.SetWindowText(Tr("联调", "Group"));
    m_btnPresets.SetWindowText(Tr("预设", "Presets"));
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
    if (message == WM_SEARCH_RESULT) return OnSearchResult(wParam);
    return CDialog::WindowProc(message, wParam, lParam);
}

// Devices are made from the records once the device table exists; for now the
// handler notes which processors the network list named. The list is read, not
// emptied: its transport keeps and clears it.
LRESULT CVantorDlg::OnSearchResult(WPARAM kind) {
    if (kind != TransportNetwork) return 1;
    m_lastFoundIds.clear();
    const SearchList& list = m_udp.GetSearchList();
    for (std::size_t i = 0; i < list.GetCount(); ++i) {
        const FoundDeviceRecord* record = list.GetAt(i);
        DeviceIdBytes id;
        std::copy(std::begin(record->Info.DeviceId), std::end(record->Info.DeviceId), id.begin());
        m_lastFoundIds.push_back(id);
    }
    return 1;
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
    if (id == TIMER_NETWORK_POLL) m_udp.Poll();
    CDialog::OnTimer(id);
}

// The serial worker is waited for before the USB worker is stopped.
void CVantorDlg::OnClose() {
    m_serialSearch.StopSearch();
    m_usbSearch.StopSearch();
    CDialog::OnClose();
}

void CVantorDlg::OnPaint() {
    if (IsIconic()) PaintMinimisedIcon(this, m_hIcon);
    else CDialog::OnPaint();
}

HICON CVantorDlg::OnQueryDragIcon() { return m_hIcon; }
