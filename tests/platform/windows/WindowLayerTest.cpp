// Messages, pre-translation, timers, input and painting of the window layer.
#include "Recorder.h"

#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/Input.h"
#include "platform/UiHooks.h"
#include "platform/WindowDC.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>

using namespace platform;

namespace {

class WindowLayer : public ::testing::Test {
protected:
    void SetUp() override {
        InitApplication();
        top.Create("VQTop", "top", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0);
        child.Create("VQChild", "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 60), &top, 7);
        input::Activate(&top);
        top.log.clear();
        child.log.clear();
    }
    void TearDown() override {
        ClockSetManual(false);
        ClearUiHooks();
    }
    RecorderWnd top;
    RecorderWnd child;
};

// An update paints the window's own pending paint; with RDW_ALLCHILDREN its
// children's too, at once.
TEST_F(WindowLayer, RedrawWithAllChildrenPaintsTheChildrenNow) {
    ProcessPendingEvents();
    child.log.clear();
    child.Invalidate();
    top.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW);
    EXPECT_EQ(child.Count(WM_PAINT), 0);
    top.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_EQ(child.Count(WM_PAINT), 1);
    top.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_EQ(child.Count(WM_PAINT), 2);
}

TEST_F(WindowLayer, PostedMessageArrivesLaterAndSentMessageAtOnce) {
    child.PostMessage(WM_USER + 5, 11, 22);
    EXPECT_EQ(child.Count(WM_USER + 5), 0);
    ProcessPendingEvents();
    ASSERT_EQ(child.Count(WM_USER + 5), 1);
    EXPECT_EQ(child.log.back().lParam, 22);

    child.SendMessage(WM_USER + 6, 1, 2);
    EXPECT_EQ(child.Count(WM_USER + 6), 1);
}

TEST_F(WindowLayer, PostFromWorkerThreadReachesUiThread) {
    std::thread worker([this] { child.PostMessage(WM_USER + 9, 3, 0); });
    worker.join();
    ProcessPendingEvents();
    EXPECT_EQ(child.Messages(WM_USER + 9), std::vector<UINT>{3});
}

// Dropped, also when a later window is made at the destroyed one's address (the
// allocator hands freed memory out again at once, but under AddressSanitizer).
TEST_F(WindowLayer, MessageToDestroyedWindowIsDropped) {
    auto* doomed = new RecorderWnd;
    doomed->Create("VQ", "", WS_CHILD, CRect(0, 0, 5, 5), &top, 9);
    doomed->PostMessage(WM_USER + 1);
    HWND stale = doomed->m_hWnd;
    delete doomed;
    std::vector<std::unique_ptr<RecorderWnd>> later;
    while (later.size() < 20 && (later.empty() || later.back()->m_hWnd != stale)) {
        later.push_back(std::make_unique<RecorderWnd>());
        later.back()->Create("VQ", "", WS_CHILD, CRect(0, 0, 5, 5), &top, 10);
    }
    ProcessPendingEvents();  // must not touch the freed object
    for (const auto& wnd : later) EXPECT_EQ(wnd->Count(WM_USER + 1), 0);
}

TEST_F(WindowLayer, PreTranslationWalksFromTargetToTopAndCanConsume) {
    std::vector<char> order;
    child.pretranslate = [&](MSG*) {
        order.push_back('c');
        return FALSE;
    };
    top.pretranslate = [&](MSG* m) {
        order.push_back('t');
        return m->message == WM_KEYDOWN && m->wParam == VK_ESCAPE;
    };
    input::Click(&child, CPoint(5, 5));
    EXPECT_EQ((std::vector<char>{'c', 't', 'c', 't'}), order);  // button down and up
    EXPECT_EQ(child.Count(WM_LBUTTONDOWN), 1);

    child.SetFocus();
    ProcessPendingEvents();
    input::KeyDown(&child, VK_ESCAPE);
    EXPECT_EQ(child.Count(WM_KEYDOWN), 0);  // consumed by the top window
    input::KeyDown(&child, 'A');
    EXPECT_EQ(child.Messages(WM_KEYDOWN), std::vector<UINT>{'A'});
    EXPECT_EQ(child.Messages(WM_CHAR), std::vector<UINT>{'a'});
}

TEST_F(WindowLayer, TimersFollowTheManualClock) {
    ClockSetManual(true);
    child.SetTimer(5, 50);
    ClockAdvance(49);
    EXPECT_EQ(child.Count(WM_TIMER), 0);
    ClockAdvance(1);
    EXPECT_EQ(child.Messages(WM_TIMER), std::vector<UINT>{5});
    ClockAdvance(100);
    EXPECT_EQ(child.Count(WM_TIMER), 3);
    child.KillTimer(5);
    ClockAdvance(500);
    EXPECT_EQ(child.Count(WM_TIMER), 3);
}

TEST_F(WindowLayer, RestartedTimerCountsFromTheRestart) {
    ClockSetManual(true);
    child.SetTimer(31, 500);
    ClockAdvance(300);
    child.SetTimer(31, 500);
    ClockAdvance(499);
    EXPECT_EQ(child.Count(WM_TIMER), 0);
    ClockAdvance(1);
    EXPECT_EQ(child.Count(WM_TIMER), 1);
}

TEST_F(WindowLayer, WorkerSleepWakesWhenTimeIsAdvanced) {
    ClockSetManual(true);
    std::atomic<bool> woke{false};
    std::thread worker([&] {
        ClockSleep(200);
        woke = true;
    });
    ClockAdvance(100);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(woke);  // at most 100 ms have passed since the sleep began
    // The worker may have begun its sleep late on a busy machine: keep time moving.
    for (int step = 0; step < 20 && !woke; ++step) {
        ClockAdvance(100);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    worker.join();
    EXPECT_TRUE(woke);
}

// A stopping worker need not wait for its sleep: neither a manual clock that stands
// still nor a long real sleep holds it.
TEST_F(WindowLayer, ReleasedSleepReturnsAtOnceAndSaysSo) {
    for (const bool manual : {true, false}) {
        SCOPED_TRACE(manual ? "manual" : "real");
        ClockSetManual(manual);
        std::atomic<bool> release{false};
        std::promise<bool> slept;
        std::thread worker([&] { slept.set_value(ClockSleep(manual ? 200 : 60000, release)); });
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // most likely asleep by now
        release = true;
        ClockReleaseSleepers();
        auto result = slept.get_future();
        ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_FALSE(result.get());
        worker.join();
    }
    std::atomic<bool> unset{false};
    EXPECT_TRUE(ClockSleep(1, unset));
}

TEST_F(WindowLayer, WheelOfChildTravelsToParentByDefault) {
    input::Wheel(&child, CPoint(5, 5), -120);
    ASSERT_EQ(child.Count(WM_MOUSEWHEEL), 1);
    ASSERT_EQ(top.Count(WM_MOUSEWHEEL), 1);
    EXPECT_EQ(static_cast<short>(HIWORD(top.log.back().wParam)), -120);
}

TEST_F(WindowLayer, MouseLeaveOnlyWhileTracked) {
    input::MouseLeave(&child);
    EXPECT_EQ(child.Count(WM_MOUSELEAVE), 0);
    child.TrackMouseEvent(TME_LEAVE);
    input::MouseLeave(&child);
    input::MouseLeave(&child);
    EXPECT_EQ(child.Count(WM_MOUSELEAVE), 1);
}

TEST_F(WindowLayer, CaptureSendsMouseToCapturingWindowInItsCoordinates) {
    child.SetCapture();
    input::MouseMove(&top, CPoint(200, 100), MK_LBUTTON);
    ASSERT_EQ(child.Count(WM_MOUSEMOVE), 1);
    const Received& r = child.log.back();
    EXPECT_EQ(GET_X_LPARAM(r.lParam), 190);
    EXPECT_EQ(GET_Y_LPARAM(r.lParam), 90);
    ReleaseCapture();
}

TEST_F(WindowLayer, ButtonClickNotifiesParentOnlyWhenReleasedInside) {
    CButton button;
    button.Create("OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(150, 10, 230, 40), &top, 42);
    input::Click(&button, CPoint(10, 10));
    EXPECT_EQ(top.Messages(WM_COMMAND), std::vector<UINT>{MAKEWPARAM(42, BN_CLICKED)});
    input::MouseDown(&button, CPoint(10, 10));
    input::MouseUp(&button, CPoint(200, 10));
    EXPECT_EQ(top.Count(WM_COMMAND), 1);
}

TEST_F(WindowLayer, PaintDrawsIntoTheBackingImage) {
    class Painted : public CWnd {
        void OnPaint() override {
            CPaintDC dc(this);
            dc.FillSolidRect(CRect(0, 0, 10, 10), RGB(200, 10, 20));
        }
    } painted;
    painted.Create("VQPaint", "", WS_CHILD | WS_VISIBLE, CRect(120, 100, 140, 120), &top, 3);
    EXPECT_EQ(input::Pixel(&painted, 5, 5), RGB(200, 10, 20));
    EXPECT_EQ(input::Pixel(&painted, 15, 15), GetSysColor(COLOR_BTNFACE));
}

// A hidden window gives its image back: what a DC drew outside the paint is gone
// when it shows again, and its paint draws it anew on an erased background.
TEST_F(WindowLayer, AShownAgainWindowIsPaintedAnewNotShownFromItsOldImage) {
    class Painted : public CWnd {
    public:
        int m_nPaints = 0;
        void OnPaint() override {
            CPaintDC dc(this);
            ++m_nPaints;
            dc.FillSolidRect(CRect(0, 0, 10, 10), RGB(200, 10, 20));
        }
    } painted;
    painted.Create("VQPaint", "", WS_CHILD | WS_VISIBLE, CRect(120, 100, 160, 140), &top, 3);
    EXPECT_EQ(input::Pixel(&painted, 5, 5), RGB(200, 10, 20));
    CClientDC(&painted).FillSolidRect(CRect(20, 20, 30, 30), RGB(1, 2, 3));
    EXPECT_EQ(input::Pixel(&painted, 25, 25), RGB(1, 2, 3));
    const int paints = painted.m_nPaints;
    top.ShowWindow(SW_HIDE);  // its parent hidden, the child is hidden too
    top.ShowWindow(SW_SHOW);
    EXPECT_EQ(input::Pixel(&painted, 25, 25), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(input::Pixel(&painted, 5, 5), RGB(200, 10, 20));
    EXPECT_EQ(painted.m_nPaints, paints + 1);
}

TEST_F(WindowLayer, OwnerDrawnButtonPaintsThroughDrawItem) {
    class Owner : public CButton {
    public:
        int draws = 0;
        void DrawItem(LPDRAWITEMSTRUCT dis) override {
            ++draws;
            dis->pDC->FillSolidRect(dis->rcItem, RGB(1, 2, 3));
        }
    } owner;
    owner.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 100, 20, 120), &top, 8);
    EXPECT_EQ(input::Pixel(&owner, 3, 3), RGB(1, 2, 3));
    EXPECT_EQ(owner.draws, 1);
}

}  // namespace

namespace {

// A static's new text replaces the old one: the background is erased first.
TEST_F(WindowLayer, NewStaticTextIsNotDrawnOverTheOldOne) {
    CStatic label;
    label.Create("|||||||", WS_CHILD | WS_VISIBLE, CRect(150, 100, 250, 120), &top);
    auto inked = [&] {
        int n = 0;
        for (int x = 0; x < 100; ++x) {
            for (int y = 0; y < 20; ++y) n += input::Pixel(&label, x, y) != GetSysColor(COLOR_BTNFACE);
        }
        return n;
    };
    const int bars = inked();
    ASSERT_GT(bars, 0);
    label.SetWindowText("");
    EXPECT_EQ(inked(), 0);
}

}  // namespace

namespace {

// The rows in which a check box's caption leaves ink, beside its box.
int InkRows(CButton& box) {
    CRect r;
    box.GetClientRect(&r);
    int rows = 0;
    for (int y = 0; y < r.Height(); ++y) {
        for (int x = 30; x < r.Width(); ++x) {
            const COLORREF c = input::Pixel(&box, x, y);
            if (GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

// A standard control's caption is drawn in the font the control was given.
TEST_F(WindowLayer, CheckBoxCaptionIsDrawnInItsOwnFont) {
    CFont small, large;
    small.CreatePointFont(60, "Arial");
    large.CreatePointFont(240, "Arial");
    CButton a, b;
    a.Create("HHHH", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 60, 200, 100), &top, 50);
    b.Create("HHHH", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 110, 200, 150), &top, 51);
    a.SetFont(&small);
    b.SetFont(&large);
    const int smallRows = InkRows(a);
    const int largeRows = InkRows(b);
    EXPECT_GT(smallRows, 3);
    EXPECT_GT(largeRows, 3 * smallRows);
}

}  // namespace
