// CMemDC: an off-screen surface standing in for a target DC while it lives. Drawing
// goes to a bitmap covering the area; the area is copied to the target when the
// surface closes (or at Flush), in one block transfer.
#pragma once

#include "platform/Gdi.h"

class CMemDC : public CDC {
public:
    // The area is *rect, or the target's clip box; copyFirst starts from the target's
    // pixels, otherwise from the target's background colour. A null target is a
    // programming error.
    explicit CMemDC(CDC* pDC, const CRect* rect = nullptr, BOOL copyFirst = FALSE);
    ~CMemDC() override;

    // Copies the area to the target and puts the replaced bitmap back; nothing is
    // copied after that.
    void Flush();

private:
    CBitmap m_bitmap;
    CBitmap* m_oldBitmap = nullptr;
    CDC* m_pDC = nullptr;
    CRect m_rect;
    BOOL m_bMemDC = FALSE;  // TRUE unless the target is a printer DC
};
