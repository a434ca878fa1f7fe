// The standard controls: static texts, push buttons (also check boxes, radio buttons,
// group boxes and owner-drawn buttons), single-line edits and drop-down lists.
#pragma once

#include "platform/Wnd.h"

#include <string>

class CStatic : public CWnd {
public:
    BOOL Create(const std::string& text, DWORD style, const CRect& rect, CWnd* parent, UINT id = IDC_STATIC);
    using CWnd::Create;
    HICON SetIcon(HICON icon);
};

class CButton : public CWnd {
public:
    BOOL Create(const std::string& text, DWORD style, const CRect& rect, CWnd* parent, UINT id);
    using CWnd::Create;
    int GetCheck() const;
    void SetCheck(int check);
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);
    // Owner-drawn buttons paint in DrawItem, which the parent's draw request reaches.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CEdit : public CWnd {
public:
    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    using CWnd::Create;
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void GetSel(int& start, int& end) const;
    void ReplaceSel(const std::string& text);
    // The most the user can enter, in bytes of GBK as the texts are stored (a
    // Chinese character takes two); 0 is the largest limit.
    void SetLimitText(UINT max);
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    // Whether the user changed the text since it was last set (setting it clears the flag).
    BOOL GetModify() const;
    void SetModify(BOOL modified = TRUE);
};

class CComboBox : public CWnd {
public:
    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    using CWnd::Create;
    int AddString(const std::string& text);
    int InsertString(int index, const std::string& text);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    void GetLBText(int index, std::string& text) const;
    std::string GetLBText(int index) const;
    int FindStringExact(int start, const std::string& text) const;
    int SetItemData(int index, std::uintptr_t data);
    std::uintptr_t GetItemData(int index) const;
    // Opens or closes the drop-down list.
    void ShowDropDown(BOOL show = TRUE);
    BOOL GetDroppedState() const;
};

// Messages of the IP address display.
constexpr UINT IPM_CLEARADDRESS = WM_USER + 100;
constexpr UINT IPM_SETADDRESS = WM_USER + 101;  // lParam: the address
constexpr UINT IPM_GETADDRESS = WM_USER + 102;  // lParam: DWORD* for the address; answers the fields set
constexpr UINT IPM_ISBLANK = WM_USER + 105;

// An address as one number, first byte highest: 192.168.1.100 is 0xC0A80164.
constexpr DWORD MAKEIPADDRESS(int b1, int b2, int b3, int b4) {
    return (static_cast<DWORD>(b1 & 0xFF) << 24) | (static_cast<DWORD>(b2 & 0xFF) << 16) |
           (static_cast<DWORD>(b3 & 0xFF) << 8) | static_cast<DWORD>(b4 & 0xFF);
}

// The IP address control (window class "SysIPAddress32"): four numbers of 0 to 255
// between dots, blank until an address is set or typed. While enabled the user
// types into it; a disabled one only shows its address. Its text is the numbers
// between dots, with nothing for a blank field ("10.0..5"), or empty while blank.
class CIPAddressCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    using CWnd::Create;
    void SetAddress(BYTE b1, BYTE b2, BYTE b3, BYTE b4);
    void SetAddress(DWORD address);
    // The number of fields that hold a value, 0 to 4 (a blank field gives 0).
    int GetAddress(BYTE& b1, BYTE& b2, BYTE& b3, BYTE& b4) const;
    int GetAddress(DWORD& address) const;
    void ClearAddress();
    BOOL IsBlank() const;
};
