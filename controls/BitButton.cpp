#include "BitButton.h"

#include "ControlMessages.h"
#include "platform/Cursor.h"

#include <cassert>

void CBitButton::LoadBitmaps(UINT normal, UINT over, UINT pressed, UINT checkedNormal, UINT checkedOver,
                             UINT checkedPressed) {
    m_uBitmaps = {normal, over, pressed};
    m_uCheckedBitmaps = {checkedNormal ? checkedNormal : normal, checkedOver ? checkedOver : over,
                         checkedPressed ? checkedPressed : pressed};
}

void CBitButton::SetDisabledBitmaps(UINT unchecked, UINT checked) {
    m_uDisabledBitmap = unchecked;
    m_uDisabledCheckedBitmap = checked;
    Invalidate(FALSE);
}

void CBitButton::SetTextColors(COLORREF normal, COLORREF over, COLORREF pressed, COLORREF checkedNormal,
                               COLORREF checkedOver, COLORREF checkedPressed) {
    m_clrTexts = {normal, over, pressed};
    m_clrCheckedTexts = {checkedNormal, checkedOver, checkedPressed};
}

void CBitButton::SetFonts(CFont* normal, CFont* over, CFont* pressed, CFont* checkedNormal, CFont* checkedOver,
                          CFont* checkedPressed) {
    m_pFonts = {normal, over, pressed};
    m_pCheckedFonts = {checkedNormal ? checkedNormal : normal, checkedOver ? checkedOver : over,
                       checkedPressed ? checkedPressed : pressed};
}

void CBitButton::SetChecked(BOOL checked) {
    if (m_bSettingChecked) return;  // the partner chain came back to this button
    m_bChecked = checked;
    if (m_pPartner) {
        m_bSettingChecked = true;
        m_pPartner->SetChecked(checked);
        m_bSettingChecked = false;
    }
    Invalidate(FALSE);
}

void CBitButton::SetTextOffset(BOOL on, int pixels) {
    m_bTextOffset = on;
    m_nTextOffset = pixels;
}

void CBitButton::PreSubclassWindow() {
    const DWORD style = GetStyle();
    switch (style & 0x0F00) {
    case 0: m_nTextAlign = 1; break;
    case BS_LEFT: m_nTextAlign = 0; break;
    case BS_CENTER: m_nTextAlign = 1; break;
    case BS_RIGHT: m_nTextAlign = 2; break;
    default: break;
    }
    const DWORD type = style & 0xFF;
    if ((type & 0x3) == 0x3) {
        m_nDrawMode = MODE_CHECKBOX;
    } else if ((type & 0x9) == 0x9) {
        m_nDrawMode = MODE_RADIO;
    } else {
        m_nDrawMode = MODE_PUSH;
        ModifyStyle(0, BS_OWNERDRAW);
    }
    CButton::PreSubclassWindow();
}

BOOL CBitButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        if (CWnd* parent = GetParent()) parent->PostMessage(WM_BUTTON_CLICKED, static_cast<WPARAM>(GetDlgCtrlID()), 0);
        *pResult = 0;
        return TRUE;
    }
    return CButton::OnChildNotify(message, wParam, lParam, pResult);
}

int CBitButton::StateIndex() const {
    if (!m_bHover) return 0;
    return m_bPressed ? 2 : 1;
}

void CBitButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    assert(lpDIS && lpDIS->pDC && "BitButton: draw request without a DC");
    if (!lpDIS || !lpDIS->pDC) return;
    if (m_nDrawMode != MODE_PUSH) {
        CButton::DrawItem(lpDIS);
        return;
    }
    CDC* dc = lpDIS->pDC;
    dc->SetBkMode(TRANSPARENT);
    CRect rc;
    GetClientRect(&rc);
    if (lpDIS->itemState & ODS_DISABLED) {
        DrawDisabled(dc, rc);
    } else {
        DrawEnabled(dc, rc);
    }
}

void CBitButton::DrawDisabled(CDC* dc, CRect rc) {
    rc = DrawBitmap(dc, m_bChecked ? m_uDisabledCheckedBitmap : m_uDisabledBitmap, rc);
    // Embossed caption: highlight, then shadow one pixel up and to the left.
    const std::string caption = GetWindowText();
    constexpr UINT flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    dc->SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    dc->DrawText(caption, rc, flags);
    rc.OffsetRect(-1, -1);
    dc->SetTextColor(GetSysColor(COLOR_BTNSHADOW));
    dc->DrawText(caption, rc, flags);
}

void CBitButton::DrawEnabled(CDC* dc, CRect rc) {
    const int state = StateIndex();
    rc = DrawBitmap(dc, (m_bChecked ? m_uCheckedBitmaps : m_uBitmaps)[state], rc);
    const std::string caption = GetWindowText();
    if (caption.empty()) return;
    CFont* font = (m_bChecked ? m_pCheckedFonts : m_pFonts)[state];
    CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
    dc->SetTextColor((m_bChecked ? m_clrCheckedTexts : m_clrTexts)[state]);
    if (m_bTextOffset) {
        rc.top += m_nTextOffset;
        dc->DrawText(caption, rc, static_cast<UINT>(m_nTextAlign) | DT_VCENTER | DT_CENTER);
    } else {
        dc->DrawText(caption, rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    if (oldFont) dc->SelectObject(oldFont);
}

CRect CBitButton::DrawBitmap(CDC* dc, UINT id, const CRect& rc) {
    CBitmap source;
    if (id == 0 || !source.LoadBitmap(id)) {
        dc->FillSolidRect(rc, GetSysColor(COLOR_BTNFACE));
        return rc;
    }
    BITMAP info{};
    source.GetBitmap(&info);
    SetWindowPos(nullptr, 0, 0, info.bmWidth, info.bmHeight, SWP_NOMOVE | SWP_NOZORDER);
    CRect client, window;
    GetClientRect(&client);
    GetWindowRect(&window);

    // A copy stretched to the window's size (1:1 after the resize), then one block copy.
    CDC sourceDC, memDC;
    sourceDC.CreateCompatibleDC(dc);
    memDC.CreateCompatibleDC(dc);
    CBitmap* oldSource = sourceDC.SelectObject(&source);
    CBitmap stretched;
    stretched.CreateCompatibleBitmap(dc, window.Width(), window.Height());
    CBitmap* oldMem = memDC.SelectObject(&stretched);
    memDC.SetStretchBltMode(COLORONCOLOR);
    memDC.StretchBlt(0, 0, window.Width(), window.Height(), &sourceDC, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    sourceDC.SelectObject(oldSource);
    source.DeleteObject();
    dc->BitBlt(0, 0, window.Width(), client.Height(), &memDC, 0, 0, SRCCOPY);
    memDC.SelectObject(oldMem);
    return client;
}

void CBitButton::OnLButtonDown(UINT flags, CPoint point) {
    m_bPressed = TRUE;
    Invalidate(TRUE);
    CButton::OnLButtonDown(flags, point);
}

void CBitButton::OnLButtonUp(UINT flags, CPoint point) {
    m_bPressed = FALSE;
    CButton::OnLButtonUp(flags, point);
}

void CBitButton::OnMouseMove(UINT flags, CPoint point) {
    if (!m_bHover) {
        m_bHover = TRUE;
        Invalidate(FALSE);
    }
    TrackMouseEvent(TME_LEAVE | TME_HOVER, 1);
    CButton::OnMouseMove(flags, point);
}

void CBitButton::OnMouseLeave() {
    m_bHover = FALSE;
    Invalidate(FALSE);
}

void CBitButton::OnMouseHover(UINT, CPoint) {}

BOOL CBitButton::OnSetCursor(CWnd*, UINT, UINT) {
    // The button's own cursor would come from the system help program, which Linux
    // does not have; the standard arrow shows.
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}
