// The card area through real wheel input: the column's layout, removal and its
// scroll limits.
#include "Device_Dlg.h"
#include "Main_Window.h"
#include "Manage_More.h"
#include "platform/App.h"
#include "platform/GdiPlus.h"
#include "platform/Input.h"
#include "vantor/VantorResources.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace platform;

namespace {

constexpr CRect kArea(4, 4, 195, 596);

class CardAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitApplication();
        RegisterResources(&VantorResources());
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&gdiplus, &input, nullptr);
        main.Create("CardAreaTestMain", "", WS_POPUP, CRect(0, 0, 400, 600), nullptr, 0);
        area.Create(&main, kArea);
        input::Activate(&main);
    }
    void TearDown() override {
        cards.clear();
        main.DestroyWindow();
        Gdiplus::GdiplusShutdown(gdiplus);
        UnregisterResources(&VantorResources());
    }

    // Adds n cards, each 4 pixels under the last, as the main window places them.
    void AddCards(int n) {
        for (int i = 0; i < n; ++i) {
            const int y = cards.empty() ? 4 : area.GetCardRect(area.GetCardCount() - 1).bottom + 4;
            cards.push_back(std::make_unique<CDevice_Dlg>());
            area.AddCard(cards.back().get(), IDD_DEVICE_CARD, 4, y);
            cards.back()->ShowWindow(SW_SHOW);
        }
    }
    int Top(int i) const { return area.GetCardRect(i).top; }
    int Height() const { return area.GetCardRect(0).Height(); }

    // A wheel turn over the area where no card covers it.
    void Wheel(int delta, UINT modifiers = 0) {
        input::Wheel(&area, CPoint(kArea.Width() - 2, 2), delta, modifiers);
        ProcessPendingEvents();
    }

    CWnd main;
    CManage_More area;
    std::vector<std::unique_ptr<CDevice_Dlg>> cards;
    ULONG_PTR gdiplus = 0;
};

TEST_F(CardAreaTest, CardsStackFourPixelsApartAtTheirTemplateSize) {
    AddCards(3);
    CDialog probe;
    probe.Create(IDD_DEVICE_CARD, &main);
    CRect templateSize;
    probe.GetWindowRect(&templateSize);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(area.GetCardRect(i), CRect(4, 4 + i * (Height() + 4), 4 + templateSize.Width(),
                                             4 + i * (Height() + 4) + templateSize.Height()));
    }
    EXPECT_FALSE(cards[0]->IsSelected());
}

TEST_F(CardAreaTest, RemovingACardMovesEachCardBelowIntoThePlaceAbove) {
    AddCards(3);
    const CRect second = area.GetCardRect(1);
    const CRect third = area.GetCardRect(2);
    area.RemoveCard(0);
    ASSERT_EQ(area.GetCardCount(), 2);
    EXPECT_EQ(Top(0), 4);
    EXPECT_EQ(area.GetCardRect(1), second);
    EXPECT_TRUE(cards[0]->IsWindow());  // the window stays with its device
    area.RemoveCard(1);
    EXPECT_EQ(area.GetCardCount(), 1);
    EXPECT_EQ(Top(0), 4);
    EXPECT_EQ(third.top, second.bottom + 4);
}

TEST_F(CardAreaTest, AShortColumnScrollsDownToTheBottomLimitAndBackToTheTop) {
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        AddCards(1);  // one card, then two
        const int last = area.GetCardCount() - 1;
        Wheel(120);
        EXPECT_EQ(Top(0), 4);
        Wheel(-120);
        // The area's bottom in the parent's coordinates, minus 6.
        EXPECT_EQ(area.GetCardRect(last).bottom, kArea.bottom - 6);
        Wheel(120);
        EXPECT_EQ(Top(0), 4);
    }
}

TEST_F(CardAreaTest, ALongColumnScrollsByAFifthOfTheWheelDeltaAndStopsAtTheTop) {
    AddCards(7);
    ASSERT_GT(area.GetCardRect(6).bottom, kArea.bottom);
    Wheel(-120);
    EXPECT_EQ(Top(0), 4 - 24);
    Wheel(-119);
    EXPECT_EQ(Top(0), 4 - 24 - 23);
    area.SendMessage(WM_CARDAREA_SCROLL, 0, static_cast<LPARAM>(-10));
    EXPECT_EQ(Top(0), 4 - 57);
    Wheel(120);
    EXPECT_EQ(Top(0), 4 - 33);
    Wheel(120);
    Wheel(120);
    EXPECT_EQ(Top(0), 4);
    for (int i = 1; i < 7; ++i) EXPECT_EQ(Top(i), Top(i - 1) + Height() + 4);
}

// A card counts as in view with a single row of it inside the area, at either edge.
TEST_F(CardAreaTest, ACardIsInViewWhileAnyRowOfItLiesInsideTheArea) {
    AddCards(12);
    const int areaHeight = kArea.Height();
    int straddling = 0;
    while (area.GetCardRect(straddling).bottom <= areaHeight) ++straddling;
    ASSERT_LT(area.GetCardRect(straddling).top, areaHeight);
    EXPECT_TRUE(area.IsCardInView(0));
    EXPECT_TRUE(area.IsCardInView(straddling));
    EXPECT_FALSE(area.IsCardInView(straddling + 1));
    EXPECT_FALSE(area.IsCardInView(11));

    // Scrolled until one row of the first card is left, then none.
    area.SendMessage(WM_CARDAREA_SCROLL, 0, static_cast<LPARAM>(-area.GetCardRect(0).bottom + 1));
    EXPECT_EQ(area.GetCardRect(0).bottom, 1);
    EXPECT_TRUE(area.IsCardInView(0));
    area.SendMessage(WM_CARDAREA_SCROLL, 0, static_cast<LPARAM>(-1));
    EXPECT_FALSE(area.IsCardInView(0));
    EXPECT_TRUE(area.IsCardInView(1));
}

TEST_F(CardAreaTest, CtrlAloneTurnsTheWheelSideways) {
    AddCards(7);
    struct Case {
        UINT modifiers;
        CPoint moved;
    };
    const Case cases[] = {
        {MK_CONTROL, CPoint(-24, 0)},
        {MK_CONTROL | MK_SHIFT, CPoint(0, -24)},
        {MK_SHIFT, CPoint(0, -24)},
    };
    for (const Case& c : cases) {
        const CRect before = area.GetCardRect(0);
        Wheel(-120, c.modifiers);
        const CRect after = area.GetCardRect(0);
        EXPECT_EQ(CPoint(after.left - before.left, after.top - before.top), c.moved) << c.modifiers;
    }
    // Ctrl with a mouse button held: vertical.
    const int top = Top(0);
    input::MouseDown(&area, CPoint(kArea.Width() - 2, 2), input::Button::Right);
    Wheel(-120, MK_CONTROL);
    input::MouseUp(&area, CPoint(kArea.Width() - 2, 2), input::Button::Right);
    EXPECT_EQ(Top(0), top - 24);
}

TEST_F(CardAreaTest, TheWheelOverACardScrollsTheColumn) {
    AddCards(7);
    CWnd* name = cards[0]->GetDlgItem(IDC_CARD_NAME);
    CRect r;
    name->GetClientRect(&r);
    input::Wheel(name, r.CenterPoint(), -120);
    ProcessPendingEvents();
    EXPECT_EQ(Top(0), 4 - 24);
}

}  // namespace
