// The mouse pointer: WM_SETCURSOR before mouse messages, the parent's say first,
// the arrow by default, nothing while the mouse is captured.
#include "Recorder.h"

#include "platform/App.h"
#include "platform/Cursor.h"
#include "platform/Input.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class ChoosingWnd : public RecorderWnd {
public:
    HCURSOR choice = nullptr;  // set: answers WM_SETCURSOR with this cursor

protected:
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override {
        if (!choice) return CWnd::OnSetCursor(wnd, hitTest, message);
        SetCursor(choice);
        return TRUE;
    }
};

class CursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitApplication();
        top.Create("VQTop", "top", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0);
        child.Create("VQChild", "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 60), &top, 7);
        input::Activate(&top);
    }
    ChoosingWnd top;
    ChoosingWnd child;
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
};

TEST_F(CursorTest, StandardCursorsOnly) {
    EXPECT_NE(arrow, nullptr);
    EXPECT_NE(hand, nullptr);
    EXPECT_NE(arrow, hand);
    EXPECT_EQ(LoadCursor(nullptr, 7003), nullptr);
}

TEST_F(CursorTest, MouseMessageIsPrecededBySetCursorAndDefaultIsTheArrow) {
    SetCursor(hand);
    input::MouseMove(&child, CPoint(5, 5));
    ASSERT_GE(child.log.size(), 2u);
    const Received& ask = child.log[child.log.size() - 2];
    EXPECT_EQ(ask.message, WM_SETCURSOR);
    EXPECT_EQ(reinterpret_cast<HWND>(ask.wParam), child.m_hWnd);
    EXPECT_EQ(LOWORD(ask.lParam), HTCLIENT);
    EXPECT_EQ(HIWORD(ask.lParam), WM_MOUSEMOVE);
    EXPECT_EQ(child.log.back().message, WM_MOUSEMOVE);
    EXPECT_EQ(top.Count(WM_SETCURSOR), 1) << "the default processing asks the parent";
    EXPECT_EQ(GetCursor(), arrow);
}

TEST_F(CursorTest, ParentThatChoosesWinsOverTheChildsDefault) {
    top.choice = hand;
    input::MouseMove(&child, CPoint(5, 5));
    EXPECT_EQ(GetCursor(), hand);
    child.choice = arrow;  // a child that chooses itself is not overruled
    input::MouseMove(&child, CPoint(6, 5));
    EXPECT_EQ(GetCursor(), arrow);
}

TEST_F(CursorTest, NoRequestWhileTheMouseIsCaptured) {
    child.SetCapture();
    child.log.clear();
    input::MouseMove(&top, CPoint(150, 80), MK_LBUTTON);
    EXPECT_EQ(child.Count(WM_MOUSEMOVE), 1);
    EXPECT_EQ(child.Count(WM_SETCURSOR), 0);
    ReleaseCapture();
}

}  // namespace
