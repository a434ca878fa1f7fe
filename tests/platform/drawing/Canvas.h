// A memory DC drawing into a colour bitmap, and ways to read its pixels back.
#pragma once

#include "platform/Gdi.h"

#include <string>

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class Canvas {
public:
    Canvas(int width, int height, COLORREF fill = kWhite) : m_width(width), m_height(height) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(width, height, 1, 32, nullptr);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(CRect(0, 0, width, height), fill);
        dc.SetBkColor(kWhite);
    }

    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }

    // '#' where the pixel is ink, '.' elsewhere, for x in [x0, x1).
    std::string Row(int y, int x0, int x1, COLORREF ink) const {
        std::string row;
        for (int x = x0; x < x1; ++x) row += At(x, y) == ink ? '#' : '.';
        return row;
    }

    // Bounds of every pixel that is not the background (empty when there is none).
    CRect InkBounds(COLORREF background) const {
        CRect bounds(m_width, m_height, 0, 0);
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                if (At(x, y) == background) continue;
                bounds = CRect(std::min(bounds.left, x), std::min(bounds.top, y),
                               std::max(bounds.right, x + 1), std::max(bounds.bottom, y + 1));
            }
        }
        return bounds.IsRectEmpty() ? CRect() : bounds;
    }

    template <class Pred> int Count(Pred pred) const {
        int n = 0;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) n += pred(At(x, y)) ? 1 : 0;
        }
        return n;
    }

    CDC dc;
    CBitmap bitmap;

private:
    int m_width, m_height;
};
