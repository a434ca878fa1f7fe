#include "memdc.h"

#include <cassert>

CMemDC::CMemDC(CDC* pDC, const CRect* rect, BOOL copyFirst) : m_pDC(pDC) {
    assert(pDC != nullptr && "CMemDC needs a target DC");
    if (!pDC) return;
    m_bMemDC = !pDC->IsPrinting();
    if (rect) {
        m_rect = *rect;
    } else {
        pDC->GetClipBox(&m_rect);
    }
    if (!m_bMemDC) {
        // A printer draws directly: borrow its handle.
        Attach(pDC->m_hDC);
        return;
    }
    CreateCompatibleDC(pDC);
    pDC->LPtoDP(&m_rect);
    m_bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height());
    m_oldBitmap = SelectObject(&m_bitmap);
    SetMapMode(pDC->GetMapMode());
    SetWindowExt(pDC->GetWindowExt());
    SetViewportExt(pDC->GetViewportExt());
    pDC->DPtoLP(&m_rect);
    SetWindowOrg(m_rect.left, m_rect.top);
    if (copyFirst) {
        BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), pDC, m_rect.left, m_rect.top,
               SRCCOPY);
    } else {
        FillSolidRect(m_rect, pDC->GetBkColor());
    }
}

CMemDC::~CMemDC() {
    if (m_bMemDC) {
        Flush();
    } else {
        Detach();
    }
}

void CMemDC::Flush() {
    if (!m_bMemDC || !m_oldBitmap) return;
    m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top,
                  SRCCOPY);
    SelectObject(m_oldBitmap);
    m_oldBitmap = nullptr;
}
