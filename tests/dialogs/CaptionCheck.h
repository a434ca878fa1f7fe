// Helpers of the caption tests: every caption a window shows, measured with the
// stand-in fonts against the control that shows it, and the About box of a window.
#pragma once

#include "platform/App.h"
#include "platform/Dialog.h"
#include "platform/Input.h"
#include "platform/Menu.h"
#include "platform/UiHooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#define EXPECT_WHOLE(wnd, where) \
    EXPECT_EQ(platform::input::ClippedCaptions(wnd), std::vector<std::string>{}) << (where)

inline void ClickMiddle(CWnd* control) {
    CRect r;
    control->GetClientRect(&r);
    platform::input::Click(control, r.CenterPoint());
    platform::ProcessPendingEvents();
}

// Opens the About box from the last entry of the window's system menu; look runs
// inside it.
inline void OpenAbout(CWnd& wnd, const std::function<void(CDialog&)>& look) {
    platform::SetMenuHandler([](const CMenu& menu, CWnd*) { return menu.Items().back().id; });
    bool opened = false;
    platform::SetModalHandler([&](CDialog& about) {
        opened = true;
        look(about);
        about.EndDialog(IDOK);
    });
    platform::input::Click(&wnd, CPoint(2, 2), platform::input::Button::Right);
    platform::SetMenuHandler(nullptr);
    platform::SetModalHandler(nullptr);
    EXPECT_TRUE(opened);
}
