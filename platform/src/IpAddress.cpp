// The IP address display: four numbers in equal fields between dots, on a sunken
// field that is white while enabled and grey while disabled.
#include "platform/Controls.h"

#include "Native.h"
#include "platform/Gdi.h"
#include "platform/WindowDC.h"

#include <string>

namespace platform::detail {
namespace {

std::string AddressText(DWORD a) {
    return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 0xFF) + "." + std::to_string((a >> 8) & 0xFF) +
           "." + std::to_string(a & 0xFF);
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
    const int width = rc.Width();
    for (int field = 0; field < 4; ++field) {
        const CRect cell(rc.left + width * field / 4, rc.top, rc.left + width * (field + 1) / 4, rc.bottom);
        if (!h->ipBlank) dc.DrawText(std::to_string((h->ipAddress >> (24 - 8 * field)) & 0xFF), cell, kFlags);
        if (field > 0) dc.DrawText(".", CRect(cell.left - 3, cell.top, cell.left + 3, cell.bottom), kFlags);
    }
    if (old) dc.SelectObject(old);
}

void SetBlank(HWND h, bool blank, DWORD address) {
    h->ipBlank = blank;
    h->ipAddress = blank ? 0 : address;
    h->wnd->Invalidate();
}

}  // namespace

LRESULT IpAddressProc(HWND h, UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: PaintAddress(h); return 0;
    case IPM_SETADDRESS: SetBlank(h, false, static_cast<DWORD>(lParam)); return 1;
    case IPM_CLEARADDRESS: SetBlank(h, true, 0); return 0;
    case IPM_GETADDRESS:
        *reinterpret_cast<DWORD*>(lParam) = h->ipAddress;
        return h->ipBlank ? 0 : 4;
    case IPM_ISBLANK: return h->ipBlank;
    case WM_GETTEXT:
        *reinterpret_cast<std::string*>(lParam) = h->ipBlank ? std::string() : AddressText(h->ipAddress);
        return 1;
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
