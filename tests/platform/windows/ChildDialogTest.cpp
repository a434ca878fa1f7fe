// Modeless child dialogs inside another window: one from an empty in-memory template
// (a column), one from a numbered template inside it (a card).
#include "Recorder.h"

#include "platform/App.h"
#include "platform/Dialog.h"
#include "platform/Gdi.h"
#include "platform/Input.h"
#include "platform/UiHooks.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

constexpr UINT kTop = 600;
constexpr UINT kCard = 601;
constexpr UINT kCardButton = 1010;

const ResourceTable& Resources() {
    static const ResourceTable table{
        {{kTop, "Top", "Arial", 8, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 400, 300, {}},
         {kCard,
          "",
          "Arial",
          8,
          WS_CHILD,
          0,
          0,
          122,
          65,
          {{kCardButton, "BUTTON", "Link", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 81, 31, 33, 14}}}},
    };
    return table;
}

// A dialog that notes its initialisation, its pre-translation turn and what reaches it.
class NotingDialog : public CDialog {
public:
    NotingDialog(char name, std::string& turns) : m_name(name), m_turns(turns) {}
    int inits = 0;
    int clicks = 0;
    int wheels = 0;

protected:
    BOOL OnInitDialog() override {
        ++inits;
        return CDialog::OnInitDialog();
    }
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_KEYDOWN) m_turns += m_name;
        return CDialog::PreTranslateMessage(pMsg);
    }
    void OnLButtonDown(UINT, CPoint) override { ++clicks; }
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override {
        ++wheels;
        return CDialog::OnMouseWheel(flags, delta, point);
    }

private:
    char m_name;
    std::string& m_turns;
};

class ChildDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        InitApplication();
        RegisterResources(&Resources());
        ASSERT_TRUE(top.Create(kTop));
        top.ShowWindow(SW_SHOW);
        input::Activate(&top);
    }
    void TearDown() override {
        ClearUiHooks();
        UnregisterResources(&Resources());
    }

    CRect RectInParent(CWnd& wnd) {
        CRect r;
        wnd.GetWindowRect(&r);
        wnd.GetParent()->ScreenToClient(&r);
        return r;
    }

    std::string turns;
    NotingDialog top{'t', turns};
    NotingDialog area{'a', turns};
    NotingDialog card{'c', turns};
    const DialogTemplate empty{0, "", "Arial", 8, WS_CHILD, 0, 0, 0, 0, {}};
};

TEST_F(ChildDialogs, EmptyTemplateMakesAHiddenChildThatTakesItsPlaceWhenMoved) {
    ASSERT_TRUE(area.CreateIndirect(empty, &top));
    EXPECT_EQ(area.inits, 1);
    EXPECT_EQ(area.GetParent(), &top);
    EXPECT_EQ(area.GetTopLevelParent(), &top);
    EXPECT_FALSE(area.IsWindowVisible());

    area.MoveWindow(CRect(4, 4, 195, 300));
    area.ShowWindow(SW_SHOW);
    EXPECT_EQ(RectInParent(area), CRect(4, 4, 195, 300));
    EXPECT_TRUE(area.IsWindowVisible());
    EXPECT_EQ(input::Pixel(&area, 100, 100), GetSysColor(COLOR_BTNFACE));
    input::Click(&area, CPoint(100, 100));
    EXPECT_EQ(area.clicks, 1);
}

TEST_F(ChildDialogs, CardFromTemplateInsideTheColumnStaysHiddenUntilShown) {
    ASSERT_TRUE(area.CreateIndirect(empty, &top));
    area.MoveWindow(CRect(4, 4, 195, 300));
    area.ShowWindow(SW_SHOW);
    ASSERT_TRUE(card.Create(kCard, &area));
    EXPECT_EQ(card.inits, 1);
    EXPECT_EQ(card.GetParent(), &area);
    EXPECT_FALSE(card.IsWindowVisible());
    CRect r;
    card.GetWindowRect(&r);
    card.MoveWindow(CRect(CPoint(4, 4), r.Size()));
    card.ShowWindow(SW_SHOW);
    EXPECT_EQ(RectInParent(card), CRect(CPoint(4, 4), r.Size()));
    EXPECT_NE(card.GetDlgItem(kCardButton), nullptr);
}

TEST_F(ChildDialogs, KeysWalkFromTheCardThroughTheColumnToTheTopAndWheelsClimb) {
    ASSERT_TRUE(area.CreateIndirect(empty, &top));
    area.MoveWindow(CRect(4, 4, 195, 300));
    area.ShowWindow(SW_SHOW);
    ASSERT_TRUE(card.Create(kCard, &area));
    card.ShowWindow(SW_SHOW);
    CWnd* button = card.GetDlgItem(kCardButton);
    input::Focus(button);
    input::Key(button, 'A');
    EXPECT_EQ(turns, "cat");

    // Unhandled, the wheel climbs from the card's button through the card and the column.
    input::Wheel(button, CPoint(2, 2), -120);
    EXPECT_EQ(card.wheels, 1);
    EXPECT_EQ(area.wheels, 1);
    EXPECT_EQ(top.wheels, 1);
}

TEST_F(ChildDialogs, DestroyingTheTopDestroysTheChildDialogs) {
    ASSERT_TRUE(area.CreateIndirect(empty, &top));
    ASSERT_TRUE(card.Create(kCard, &area));
    top.DestroyWindow();
    EXPECT_EQ(area.m_hWnd, nullptr);
    EXPECT_EQ(card.m_hWnd, nullptr);
}

}  // namespace
