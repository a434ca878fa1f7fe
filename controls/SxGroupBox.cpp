#include "SxGroupBox.h"

#include "platform/WindowDC.h"
#include "sxlogfont.h"

#include <initializer_list>

namespace {

// Moves to the first point and draws lines through the others, in order.
void Path(CDC& dc, std::initializer_list<CPoint> points) {
    auto it = points.begin();
    dc.MoveTo(*it);
    for (++it; it != points.end(); ++it) dc.LineTo(*it);
}

void CreateLinePen(CPen& pen, int width, COLORREF color) {
    const LOGBRUSH brush{BS_SOLID, color, 0};
    pen.CreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE, width, &brush);
}

}  // namespace

CSxGroupBox::CSxGroupBox()
    : m_clrDarkDisabled(GetSysColor(COLOR_BTNSHADOW)), m_clrLightDisabled(GetSysColor(COLOR_BTNHIGHLIGHT)) {
    CreateCaptionFont(100);
}

void CSxGroupBox::CreateCaptionFont(int pointSizeTenths) {
    const CSxLogFont logFont(pointSizeTenths, FW_NORMAL, FALSE, "Arial");
    auto font = std::make_unique<CFont>();
    font->CreatePointFontIndirect(&logFont);
    m_pFont = std::move(font);
}

void CSxGroupBox::SetLineColors(COLORREF first, COLORREF second, BOOL redraw) {
    m_clrDark = first ? first : m_clrDarkDisabled;
    m_clrLight = second ? second : m_clrLightDisabled;
    if (redraw) Invalidate(FALSE);
}

void CSxGroupBox::GetLineColors(COLORREF* first, COLORREF* second) const {
    if (first) *first = m_clrDark;
    if (second) *second = m_clrLight;
}

void CSxGroupBox::SetCaptionColor(COLORREF color, BOOL redraw) {
    m_clrCaption = color;
    if (redraw) Invalidate(TRUE);
}

void CSxGroupBox::SetFontSize(int pointSizeTenths) { CreateCaptionFont(pointSizeTenths); }

void CSxGroupBox::SetCaption(const std::string& caption, BOOL redraw) {
    m_strCaption = caption;
    SetWindowText(caption);
    if (redraw) {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

void CSxGroupBox::SetSelected(BOOL selected) {
    const COLORREF color = selected ? RGB(255, 0, 0) : RGB(0, 0, 1);
    SetLineColors(color, color, TRUE);
}

void CSxGroupBox::SetAlignment(int align) {
    m_nAlign = align == static_cast<int>(BS_RIGHT) || align == static_cast<int>(BS_CENTER) ? align : BS_LEFT;
}

void CSxGroupBox::SetMargins(int horizontal, int vertical) {
    m_nMarginX = horizontal;
    m_nOffsetY = vertical;
}

void CSxGroupBox::SetFrameStyle(int style) {
    m_nFrameStyle = style == FRAME_SINGLE || style == FRAME_DOUBLE ? style : FRAME_ETCHED;
}

void CSxGroupBox::PreSubclassWindow() {
    m_strCaption = GetWindowText();
    const DWORD align = GetStyle() & BS_CENTER;
    m_nAlign = align == BS_RIGHT || align == BS_CENTER ? static_cast<int>(align) : BS_LEFT;

    GetWindowRect(&m_rcFrame);
    ScreenToClient(&m_rcFrame);
    const DWORD exStyle = GetExStyle();
    const int edgeX = GetSystemMetrics(SM_CXEDGE), edgeY = GetSystemMetrics(SM_CYEDGE);
    if (exStyle & WS_EX_DLGMODALFRAME) {
        m_rcFrame.DeflateRect(2 * edgeX, 2 * edgeY);
        m_rcFrame.left -= 1;
    }
    if (exStyle & WS_EX_CLIENTEDGE) {
        m_rcFrame.DeflateRect(edgeX + 1, edgeY + 1);
        m_rcFrame.left -= 1;
        if (exStyle & WS_EX_DLGMODALFRAME) m_rcFrame.right += 1;
    }
    if (exStyle & WS_EX_STATICEDGE) {
        m_rcFrame.DeflateRect(2 * GetSystemMetrics(SM_CXBORDER), 2 * GetSystemMetrics(SM_CYBORDER));
        m_rcFrame.left -= 1;
    }
    m_nFrameStyle = FRAME_ETCHED;
    m_bNoCaption = (exStyle & 0xC0) ? 1 : 0;
    CButton::PreSubclassWindow();
}

void CSxGroupBox::OnPaint() {
    CPaintDC dc(this);
    const int saved = dc.SaveDC();
    dc.SelectObject(m_pFont.get());
    const int cx = dc.GetTextExtent(m_strCaption).cx;

    // The caption's span on the top line, left as a gap in the line.
    int x1 = m_rcFrame.left + m_nMarginX;
    if (m_nAlign == static_cast<int>(BS_RIGHT)) x1 = m_rcFrame.right - m_nMarginX - cx;
    if (m_nAlign == static_cast<int>(BS_CENTER)) x1 = (m_rcFrame.Width() - cx) / 2;
    const int x2 = x1 + cx;

    const BOOL enabled = IsWindowEnabled();
    DrawFrame(dc, x1, x2, enabled ? m_clrDark : m_clrDarkDisabled, enabled ? m_clrLight : m_clrLightDisabled);

    dc.SetTextColor(m_clrCaption);
    dc.SetBkMode(TRANSPARENT);
    if (!m_strCaption.empty() && !m_bNoCaption && enabled) {
        // A rectangle ending on the top line: the caption is centred on the line.
        CRect rc(x1, m_rcFrame.top - m_nOffsetY, x2, m_rcFrame.top);
        dc.DrawText(m_strCaption, rc, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    }
    dc.RestoreDC(saved);
}

void CSxGroupBox::DrawFrame(CDC& dc, int x1, int x2, COLORREF first, COLORREF second) const {
    const int L = m_rcFrame.left, T = m_rcFrame.top, R = m_rcFrame.right, B = m_rcFrame.bottom;
    const int y = T, w = m_nLineWidth;
    CPen firstPen, secondPen;
    CreateLinePen(firstPen, w, first);
    CreateLinePen(secondPen, w, second);
    CPen* oldPen = dc.SelectObject(&firstPen);
    if (m_nFrameStyle == FRAME_SINGLE || m_nFrameStyle == FRAME_DOUBLE) {
        Path(dc, {{x1, y}, {L, y}, {L, B}, {R, B}, {R, y}, {x2, y}});
        if (m_nFrameStyle == FRAME_DOUBLE) {
            dc.SelectObject(&secondPen);
            Path(dc, {{x1, y - w}, {L - w, y - w}, {L - w, B + w}, {R + w, B + w}, {R + w, y - w}, {x2, y - w}});
        }
    } else {
        // Etched: first pen outside top-left and inside bottom-right, second pen the other way.
        Path(dc, {{x1, y}, {L, y}, {L, B - w}, {R - w, B - w}, {R - w, y}, {x2, y}});
        dc.SelectObject(&secondPen);
        Path(dc, {{x1, y + w}, {L + w, y + w}, {L + w, B - w}});
        Path(dc, {{L + w, B}, {R, B}, {R, y + w}});
        Path(dc, {{R - w, y + w}, {x2, y + w}});
    }
    dc.SelectObject(oldPen);
}
