// A top-level window that stands in for a control's parent (the device card): it
// records the messages it receives, and helpers read the controls' pictures.
#pragma once

#include "platform/Gdi.h"
#include "platform/Input.h"
#include "platform/Wnd.h"

#include <vector>

class ParentRecorder : public CWnd {
public:
    struct Received {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Received> log;

    // wParam of every received message of that kind, in order.
    std::vector<WPARAM> Params(UINT message) const {
        std::vector<WPARAM> out;
        for (const Received& r : log) {
            if (r.message == message) out.push_back(r.wParam);
        }
        return out;
    }
    int Count(UINT message) const { return static_cast<int>(Params(message).size()); }
    // Command notifications that reached the parent's own handling (not reflected).
    std::vector<WPARAM> commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        commands.push_back(wParam);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        log.push_back({message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The window's picture, row by row, after pending paints.
inline std::vector<COLORREF> Picture(CWnd* wnd) {
    platform::input::Pixel(wnd, 0, 0);  // runs pending paints, which may resize the window
    CRect rc;
    wnd->GetClientRect(&rc);
    std::vector<COLORREF> out;
    for (int y = 0; y < rc.Height(); ++y) {
        for (int x = 0; x < rc.Width(); ++x) out.push_back(platform::input::Pixel(wnd, x, y));
    }
    return out;
}

// The bitmap resource's picture, row by row, as it would be copied 1:1.
inline std::vector<COLORREF> BitmapPicture(UINT id) {
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(id)) return {};
    BITMAP info{};
    bitmap.GetBitmap(&info);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    std::vector<COLORREF> out;
    for (int y = 0; y < info.bmHeight; ++y) {
        for (int x = 0; x < info.bmWidth; ++x) out.push_back(dc.GetPixel(x, y));
    }
    dc.SelectObject(old);
    return out;
}

inline bool Near(COLORREF a, COLORREF b, int tolerance) {
    auto close = [&](int p, int q) { return p - q <= tolerance && q - p <= tolerance; };
    return close(GetRValue(a), GetRValue(b)) && close(GetGValue(a), GetGValue(b)) && close(GetBValue(a), GetBValue(b));
}
