// Data exchange between dialog controls and members, with the standard messages.
#include "platform/App.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"

#include "Native.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

const char* const kNotAnInteger = "请键入一个整数。";
const char* const kIntegerRange = "“请填入一个在%1和%2之间的整数。”";

std::string Replace(std::string text, const std::string& key, const std::string& value) {
    if (const auto at = text.find(key); at != std::string::npos) text.replace(at, key.size(), value);
    return text;
}

// An optional sign and decimal digits, with blanks allowed around them.
bool ParseInt(const std::string& text, int& value) {
    const char* p = text.c_str();
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (!*p) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(p, &end, 10);
    if (end == p || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    while (std::isspace(static_cast<unsigned char>(*end))) ++end;
    if (*end) return false;
    value = static_cast<int>(v);
    return true;
}

}  // namespace

HWND CDataExchange::PrepareEditCtrl(int id) {
    m_idLastControl = id;
    CWnd* item = m_pDlgWnd->GetDlgItem(id);
    return item ? item->m_hWnd : nullptr;
}

void CDataExchange::Fail() {
    if (CWnd* item = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
        item->SetFocus();
        if (item->m_hWnd->kind == WindowKind::Edit) static_cast<CEdit*>(item)->SetSel(0, -1);
    }
    throw platform::detail::DataExchangeFailed{};
}

void DDX_Text(CDataExchange* pDX, int id, int& value) {
    pDX->PrepareEditCtrl(id);
    if (!pDX->m_bSaveAndValidate) {
        pDX->m_pDlgWnd->SetDlgItemText(id, std::to_string(value));
        return;
    }
    int parsed = 0;
    if (!ParseInt(pDX->m_pDlgWnd->GetDlgItemText(id), parsed)) {
        AfxMessageBox(kNotAnInteger, MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    value = parsed;
}

void DDX_Text(CDataExchange* pDX, int id, std::string& value) {
    pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) value = pDX->m_pDlgWnd->GetDlgItemText(id);
    else pDX->m_pDlgWnd->SetDlgItemText(id, value);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
    const std::string text =
        Replace(Replace(kIntegerRange, "%1", std::to_string(minVal)), "%2", std::to_string(maxVal));
    AfxMessageBox(text, MB_ICONEXCLAMATION);
    pDX->Fail();
}
