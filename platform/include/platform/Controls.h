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
    void SetLimitText(UINT max);
    BOOL SetReadOnly(BOOL readOnly = TRUE);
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
