// CSxGroupBox: a group box that paints its own frame (single, etched or double, with
// geometric pens of a chosen width and colours) and its caption, centred on the top
// line in a gap of the line. It never fills its background.
#pragma once

#include "platform/Controls.h"
#include "platform/Gdi.h"

#include <memory>
#include <string>

class CSxGroupBox : public CButton {
public:
    static constexpr int FRAME_SINGLE = 0x8000;
    static constexpr int FRAME_ETCHED = 11;
    static constexpr int FRAME_DOUBLE = 12;

    CSxGroupBox();

    // A colour of 0 takes the matching disabled colour. redraw: invalidate without erasing.
    void SetLineColors(COLORREF first, COLORREF second, BOOL redraw = TRUE);
    void GetLineColors(COLORREF* first, COLORREF* second) const;
    void SetCaptionColor(COLORREF color, BOOL redraw = TRUE);
    // A new "Arial" caption font of that size in tenths of a point.
    void SetFontSize(int pointSizeTenths);
    void SetCaption(const std::string& caption, BOOL redraw = TRUE);
    // Red lines when selected, near-black (RGB(0, 0, 1): 0 would mean the disabled colour) when not.
    void SetSelected(BOOL selected);
    // BS_LEFT, BS_RIGHT or BS_CENTER; anything else gives BS_LEFT.
    void SetAlignment(int align);
    void SetMargins(int horizontal, int vertical);
    // FRAME_SINGLE, FRAME_ETCHED or FRAME_DOUBLE; anything else gives FRAME_ETCHED.
    void SetFrameStyle(int style);
    CFont* GetFont() const { return m_pFont.get(); }

protected:
    void PreSubclassWindow() override;
    void OnPaint() override;

private:
    void CreateCaptionFont(int pointSizeTenths);
    void DrawFrame(CDC& dc, int x1, int x2, COLORREF first, COLORREF second) const;

    COLORREF m_clrDark = RGB(0, 0, 0);
    COLORREF m_clrLight = RGB(0, 0, 0);
    COLORREF m_clrDarkDisabled;
    COLORREF m_clrLightDisabled;
    BYTE m_bNoCaption = 0;
    int m_nLineWidth = 1;
    COLORREF m_clrCaption = RGB(0, 0, 0);
    std::unique_ptr<CFont> m_pFont;
    std::string m_strCaption;
    int m_nAlign = BS_LEFT;
    int m_nMarginX = 2;
    int m_nOffsetY = 0;
    int m_nFrameStyle = FRAME_SINGLE;
    CRect m_rcFrame;
};
