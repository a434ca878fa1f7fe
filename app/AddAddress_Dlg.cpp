#include "AddAddress_Dlg.h"

#include "Language_Text.h"
#include "vantor/VantorResources.h"

#include <algorithm>

namespace {

// What a refused address is told, in the interface language.
const char* RefusalText(UDP_Prot::AddressCheck check) {
    switch (check) {
    case UDP_Prot::AddressCheck::NotDotted:
        return LanguageText("请输入完整的 IPv4 地址，例如 192.168.1.100。",
                            "Enter a whole IPv4 address, such as 192.168.1.100.");
    case UDP_Prot::AddressCheck::Unspecified:
        return LanguageText("0.0.0.0 不是处理器的地址。", "0.0.0.0 is not a processor's address.");
    case UDP_Prot::AddressCheck::Broadcast:
        return LanguageText("广播地址不是处理器的地址。", "A broadcast address is not a processor's address.");
    case UDP_Prot::AddressCheck::Multicast:
        return LanguageText("组播地址不是处理器的地址。", "A multicast address is not a processor's address.");
    case UDP_Prot::AddressCheck::Accepted: break;
    }
    return "";
}

}  // namespace

CAddAddress_Dlg::CAddAddress_Dlg(UDP_Prot& udp, CWnd* parent) : CDialog(IDD_ADD_ADDRESS, parent), m_udp(udp) {}

BOOL CAddAddress_Dlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetTexts();
    FillList(0);
    return TRUE;
}

void CAddAddress_Dlg::SetTexts() {
    SetWindowText(LanguageText("按地址添加", "Add by address"));
    SetDlgItemText(IDC_ADDR_LABEL, LanguageText("处理器的 IP 地址:", "Processor's IP address:"));
    SetDlgItemText(IDC_ADDR_ADD, LanguageText("添加", "Add"));
    SetDlgItemText(IDC_ADDR_LIST_LABEL, LanguageText("已添加的地址:", "Added addresses:"));
    SetDlgItemText(IDC_ADDR_REMOVE, LanguageText("删除", "Remove"));
    SetDlgItemText(IDC_ADDR_HINT, LanguageText("每秒探测这些地址，路由器后面的处理器也能找到。",
                                               "Probed every second, so processors behind a router are found too."));
    SetDlgItemText(IDCANCEL, LanguageText("关闭", "Close"));
}

void CAddAddress_Dlg::FillList(int select) {
    CComboBox* list = AddressList();
    list->ResetContent();
    for (const platform::Ipv4Address& address : m_udp.GetAddresses()) list->AddString(platform::Ipv4AddressText(address));
    const int count = list->GetCount();
    list->SetCurSel(count > 0 ? std::clamp(select, 0, count - 1) : -1);
    GetDlgItem(IDC_ADDR_REMOVE)->EnableWindow(count > 0);
}

// A refused address stays in the control for the user to mend.
void CAddAddress_Dlg::OnAdd() {
    CIPAddressCtrl* input = AddressInput();
    const std::string text = input->GetWindowText();
    const UDP_Prot::AddressCheck check = m_udp.AddAddress(text);
    if (check != UDP_Prot::AddressCheck::Accepted) {
        MessageBox(RefusalText(check), LanguageText("按地址添加", "Add by address"), MB_OK | MB_ICONWARNING);
        input->SetFocus();
        return;
    }
    // The control gives the address in the list's own form.
    FillList(0);
    AddressList()->SetCurSel(AddressList()->FindStringExact(-1, text));
    input->ClearAddress();
    input->SetFocus();
}

void CAddAddress_Dlg::OnRemove() {
    const int selected = AddressList()->GetCurSel();
    const std::vector<platform::Ipv4Address>& added = m_udp.GetAddresses();
    if (selected < 0 || selected >= static_cast<int>(added.size())) return;
    m_udp.RemoveAddress(added[static_cast<std::size_t>(selected)]);
    FillList(selected);
}

BOOL CAddAddress_Dlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_ADDR_ADD: OnAdd(); return TRUE;
        case IDC_ADDR_REMOVE: OnRemove(); return TRUE;
        default: break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Enter in the address adds it; otherwise Enter and Escape only move the focus to
// the dialog, so neither closes it.
BOOL CAddAddress_Dlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        if (pMsg->wParam == VK_RETURN && GetFocus() == AddressInput()) OnAdd();
        else SetFocus();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

CIPAddressCtrl* CAddAddress_Dlg::AddressInput() const {
    return static_cast<CIPAddressCtrl*>(GetDlgItem(IDC_ADDR_INPUT));
}

CComboBox* CAddAddress_Dlg::AddressList() const { return static_cast<CComboBox*>(GetDlgItem(IDC_ADDR_LIST)); }
