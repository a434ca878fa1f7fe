// The IP address control: four numbers in equal fields between dots, on a sunken
// field that is white while enabled and grey while disabled. While enabled it
// takes the keyboard: digits fill the field with the caret (a fourth digit, a dot
// or a click moves to the next field), Backspace and Delete erase, the arrow,
// Home and End keys move between fields. A disabled one only shows its address.
//
// Written here because Qt has no such control: a masked QLineEdit would take
// numbers above 255 and keep fixed three-digit fields, and the control keeps
// the layer's own painting, which the device card's address display relies on.
#include "platform/Controls.h"

#include "Native.h"
#include "platform/Gdi.h"
#include "platform/WindowDC.h"

#include <algorithm>
#include <string>

namespace platform::detail {
namespace {

constexpr int kFields = 4;
constexpr std::size_t kFieldDigits = 3;
constexpr int kFieldMax = 255;

bool IsBlankField(const std::string& digits) { return digits.empty(); }

DWORD FieldValue(const std::string& digits) { return digits.empty() ? 0 : static_cast<DWORD>(std::stoi(digits)); }

DWORD Address(HWND h) {
    DWORD a = 0;
    for (const std::string& digits : h->ipFields) a = (a << 8) | FieldValue(digits);
    return a;
}

int FilledFields(HWND h) {
    return static_cast<int>(kFields - std::count_if(h->ipFields.begin(), h->ipFields.end(), IsBlankField));
}

// The fields' numbers between dots; a blank field gives nothing between its dots,
// and a blank control an empty text.
std::string AddressText(HWND h) {
    if (FilledFields(h) == 0) return {};
    std::string text;
    for (int field = 0; field < kFields; ++field) {
        if (field > 0) text += '.';
        if (!IsBlankField(h->ipFields[field])) text += std::to_string(FieldValue(h->ipFields[field]));
    }
    return text;
}

bool HasCaret(HWND h) { return !(h->style & WS_DISABLED) && GetFocusHandle() == h; }

CRect FieldCell(const CRect& inside, int field) {
    const int width = inside.Width();
    return CRect(inside.left + width * field / kFields, inside.top, inside.left + width * (field + 1) / kFields,
                 inside.bottom);
}

// The field with the caret: its digits shown selected, or a caret line after them.
void PaintCaret(HWND h, CPaintDC& dc, const CRect& cell, UINT flags) {
    const std::string& digits = h->ipFields[h->ipField];
    const CSize extent = dc.GetTextExtent(digits.empty() ? std::string("0") : digits);
    const int textLeft = cell.CenterPoint().x - (digits.empty() ? 0 : extent.cx / 2);
    const int top = cell.CenterPoint().y - extent.cy / 2;
    if (h->ipReplace && !digits.empty()) {
        const CRect selection(textLeft - 1, top, textLeft + extent.cx + 1, top + extent.cy);
        dc.FillSolidRect(selection, GetSysColor(COLOR_HIGHLIGHT));
        dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        dc.DrawText(digits, cell, flags);
        return;
    }
    const int x = digits.empty() ? textLeft : textLeft + extent.cx;
    dc.FillSolidRect(x, top, 1, extent.cy, GetSysColor(COLOR_WINDOWTEXT));
}

void PaintAddress(HWND h) {
    CPaintDC dc(h->wnd);
    CRect rc;
    h->wnd->GetClientRect(&rc);
    const bool enabled = !(h->style & WS_DISABLED);
    dc.FillSolidRect(rc, GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    dc.Draw3dRect(rc, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    rc.DeflateRect(2, 2);
    CFont* old = h->font ? dc.SelectObject(h->font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    constexpr UINT kFlags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    for (int field = 0; field < kFields; ++field) {
        const CRect cell = FieldCell(rc, field);
        dc.DrawText(h->ipFields[field], cell, kFlags);
        if (field > 0) dc.DrawText(".", CRect(cell.left - 3, cell.top, cell.left + 3, cell.bottom), kFlags);
    }
    if (HasCaret(h)) PaintCaret(h, dc, FieldCell(rc, h->ipField), kFlags);
    if (old) dc.SelectObject(old);
}

void Changed(HWND h) { h->wnd->Invalidate(); }

void SetFields(HWND h, bool blank, DWORD address) {
    for (int field = 0; field < kFields; ++field) {
        h->ipFields[field] = blank ? std::string() : std::to_string((address >> (24 - 8 * field)) & 0xFF);
    }
    h->ipField = 0;
    h->ipReplace = false;
    Changed(h);
}

// Moves the caret to a field, whose digits the next one typed replaces.
void EnterField(HWND h, int field) {
    h->ipField = std::clamp(field, 0, kFields - 1);
    h->ipReplace = true;
    Changed(h);
}

// A number above 255 becomes 255; a full field passes the caret on, and the
// last one takes no more digits.
void TypeDigit(HWND h, char digit) {
    std::string& digits = h->ipFields[h->ipField];
    if (h->ipReplace) digits.clear();
    if (digits.size() == kFieldDigits) return;
    h->ipReplace = false;
    digits += digit;
    if (FieldValue(digits) > kFieldMax) digits = std::to_string(kFieldMax);
    if (digits.size() == kFieldDigits && h->ipField < kFields - 1) EnterField(h, h->ipField + 1);
    Changed(h);
}

void Erase(HWND h) {
    std::string& digits = h->ipFields[h->ipField];
    if (h->ipReplace) digits.clear();
    else if (!digits.empty()) digits.pop_back();
    else if (h->ipField > 0) --h->ipField;
    h->ipReplace = false;
    Changed(h);
}

LRESULT OnChar(HWND h, WPARAM ch) {
    if (ch >= '0' && ch <= '9') {
        TypeDigit(h, static_cast<char>(ch));
    } else if (ch == '.' && !h->ipFields[h->ipField].empty() && !h->ipReplace && h->ipField < kFields - 1) {
        EnterField(h, h->ipField + 1);
    }
    return 0;
}

LRESULT OnKeyDown(HWND h, WPARAM vk) {
    switch (vk) {
    case VK_BACK: Erase(h); return 0;
    case VK_DELETE:
        h->ipFields[h->ipField].clear();
        Changed(h);
        return 0;
    case VK_LEFT: EnterField(h, h->ipField - 1); return 0;
    case VK_RIGHT: EnterField(h, h->ipField + 1); return 0;
    case VK_HOME: EnterField(h, 0); return 0;
    case VK_END: EnterField(h, kFields - 1); return 0;
    default: return -1;
    }
}

LRESULT OnClick(HWND h, LPARAM lParam) {
    h->wnd->SetFocus();
    CRect rc;
    h->wnd->GetClientRect(&rc);
    EnterField(h, rc.Width() > 0 ? GET_X_LPARAM(lParam) * kFields / rc.Width() : 0);
    return 0;
}

LRESULT InputProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    if (h->style & WS_DISABLED) return -1;
    switch (message) {
    case WM_CHAR: return OnChar(h, wParam);
    case WM_KEYDOWN: return OnKeyDown(h, wParam);
    case WM_LBUTTONDOWN: return OnClick(h, lParam);
    default: return -1;
    }
}

}  // namespace

LRESULT IpAddressProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: PaintAddress(h); return 0;
    case WM_CHAR:
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN: return InputProc(h, message, wParam, lParam);
    // The keyboard starts in the first field, shown selected.
    case WM_SETFOCUS: EnterField(h, 0); return 0;
    case WM_KILLFOCUS: Changed(h); return 0;
    case IPM_SETADDRESS: SetFields(h, false, static_cast<DWORD>(lParam)); return 1;
    case IPM_CLEARADDRESS: SetFields(h, true, 0); return 0;
    case IPM_GETADDRESS:
        *reinterpret_cast<DWORD*>(lParam) = Address(h);
        return FilledFields(h);
    case IPM_ISBLANK: return FilledFields(h) == 0;
    case WM_GETTEXT: *reinterpret_cast<std::string*>(lParam) = AddressText(h); return 1;
    default: return -1;
    }
}

}  // namespace platform::detail

BOOL CIPAddressCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
    return CWnd::Create("SysIPAddress32", "", style, rect, parent, id);
}

void CIPAddressCtrl::SetAddress(BYTE b1, BYTE b2, BYTE b3, BYTE b4) { SetAddress(MAKEIPADDRESS(b1, b2, b3, b4)); }

void CIPAddressCtrl::SetAddress(DWORD address) { SendMessage(IPM_SETADDRESS, 0, static_cast<LPARAM>(address)); }

int CIPAddressCtrl::GetAddress(BYTE& b1, BYTE& b2, BYTE& b3, BYTE& b4) const {
    DWORD address = 0;
    const int fields = GetAddress(address);
    b1 = static_cast<BYTE>(address >> 24);
    b2 = static_cast<BYTE>(address >> 16);
    b3 = static_cast<BYTE>(address >> 8);
    b4 = static_cast<BYTE>(address);
    return fields;
}

int CIPAddressCtrl::GetAddress(DWORD& address) const {
    address = 0;
    return static_cast<int>(
        const_cast<CIPAddressCtrl*>(this)->SendMessage(IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)));
}

void CIPAddressCtrl::ClearAddress() { SendMessage(IPM_CLEARADDRESS); }

BOOL CIPAddressCtrl::IsBlank() const {
    return static_cast<BOOL>(const_cast<CIPAddressCtrl*>(this)->SendMessage(IPM_ISBLANK));
}
