// A window that records the messages it receives, for tests of the window layer.
#pragma once

#include "platform/Wnd.h"

#include <functional>
#include <vector>

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class RecorderWnd : public CWnd {
public:
    std::vector<Received> log;
    std::function<BOOL(MSG*)> pretranslate;

    std::vector<UINT> Messages(UINT only) const {
        std::vector<UINT> out;
        for (const Received& r : log) {
            if (r.message == only) out.push_back(static_cast<UINT>(r.wParam));
        }
        return out;
    }
    int Count(UINT message) const { return static_cast<int>(Messages(message).size()); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        log.push_back({message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    BOOL PreTranslateMessage(MSG* pMsg) override { return pretranslate ? pretranslate(pMsg) : FALSE; }
};
