// The bitmap button with the device card's bitmaps: sizing, the picture in each mouse
// state, checked and disabled looks, the posted click, partners and the cursor.
#include "BitButton.h"
#include "ControlMessages.h"
#include "ParentRecorder.h"
#include "vantor/VantorResources.h"

#include "platform/App.h"
#include "platform/Cursor.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

constexpr UINT kMuteId = 1003;
constexpr UINT kCloseId = 1004;
const CPoint kInside(9, 9);

class BitButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitApplication();
        RegisterResources(&VantorResources());
        parent.Create("VQCard", "card", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0);
        input::Activate(&parent);
    }
    void TearDown() override {
        parent.DestroyWindow();
        UnregisterResources(&VantorResources());
    }

    // A button as the card's template makes it: a plain push button of the template's size.
    void Make(CBitButton& button, UINT id, const std::string& caption = "") {
        button.Create(caption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(20, 10, 50, 35), &parent, id);
    }
    void MakeClose(CBitButton& button) {
        Make(button, kCloseId);
        button.LoadBitmaps(IDB_CLOSE, IDB_CLOSE_HOT, IDB_CLOSE_HOT, IDB_CLOSE_HOT, IDB_CLOSE_HOT, IDB_CLOSE_HOT);
    }
    void MakeMute(CBitButton& button) {
        Make(button, kMuteId);
        button.LoadBitmaps(IDB_MUTE_OFF, IDB_MUTE_OFF, IDB_MUTE_OFF, IDB_MUTE_ON, IDB_MUTE_ON, IDB_MUTE_ON);
        button.SetDisabledBitmaps(IDB_MUTE_OFF, IDB_MUTE_ON);
    }

    ParentRecorder parent;
};

TEST_F(BitButtonTest, TakesItsBitmapsSizeAtTheFirstPaint) {
    CBitButton button;
    MakeClose(button);
    CRect rc;
    button.GetClientRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(30, 25));
    input::Pixel(&button, 0, 0);
    button.GetClientRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(18, 18));
    EXPECT_EQ(Picture(&button), BitmapPicture(IDB_CLOSE));
}

TEST_F(BitButtonTest, CloseButtonIsRedUnderTheMouseAndWhilePressedThere) {
    CBitButton button;
    MakeClose(button);
    ASSERT_NE(BitmapPicture(IDB_CLOSE), BitmapPicture(IDB_CLOSE_HOT));
    EXPECT_EQ(Picture(&button), BitmapPicture(IDB_CLOSE));
    input::MouseMove(&button, kInside);
    EXPECT_EQ(Picture(&button), BitmapPicture(IDB_CLOSE_HOT));
    input::MouseDown(&button, kInside);
    EXPECT_EQ(Picture(&button), BitmapPicture(IDB_CLOSE_HOT));
    input::MouseUp(&button, kInside);
    input::MouseLeave(&button);
    EXPECT_EQ(Picture(&button), BitmapPicture(IDB_CLOSE));
}

TEST_F(BitButtonTest, MuteButtonShowsItsCheckedStateInEveryMouseStateAndWhileDisabled) {
    CBitButton button;
    MakeMute(button);
    EXPECT_EQ(Picture(&button), BitmapPicture(IDB_MUTE_OFF));
    button.SetChecked(TRUE);
    EXPECT_EQ(Picture(&button), BitmapPicture(IDB_MUTE_ON));
    input::MouseMove(&button, kInside);
    EXPECT_EQ(Picture(&button), BitmapPicture(IDB_MUTE_ON));
    input::MouseDown(&button, kInside);
    EXPECT_EQ(Picture(&button), BitmapPicture(IDB_MUTE_ON));
    input::MouseUp(&button, kInside);

    button.EnableWindow(FALSE);
    EXPECT_EQ(Picture(&button), BitmapPicture(IDB_MUTE_ON));
    button.SetChecked(FALSE);
    EXPECT_EQ(Picture(&button), BitmapPicture(IDB_MUTE_OFF));
}

TEST_F(BitButtonTest, DisabledWithoutDisabledBitmapShowsPlainButtonFace) {
    CBitButton button;
    MakeClose(button);
    input::Pixel(&button, 0, 0);  // first paint: 18 x 18
    button.EnableWindow(FALSE);
    const std::vector<COLORREF> picture = Picture(&button);
    ASSERT_EQ(picture.size(), 18u * 18u);
    for (COLORREF c : picture) ASSERT_EQ(c, GetSysColor(COLOR_BTNFACE));
}

TEST_F(BitButtonTest, MissingBitmapResourceShowsButtonFaceAndKeepsTheSize) {
    CBitButton button;
    Make(button, 7);
    button.LoadBitmaps(9999, 9999, 9999);
    const std::vector<COLORREF> picture = Picture(&button);
    ASSERT_EQ(picture.size(), 30u * 25u);
    for (COLORREF c : picture) ASSERT_EQ(c, GetSysColor(COLOR_BTNFACE));
}

TEST_F(BitButtonTest, ClickPostsButtonClickedWithTheIdInsteadOfTheClickNotification) {
    CBitButton button;
    MakeMute(button);
    input::Click(&button, kInside);
    EXPECT_EQ(parent.Params(WM_BUTTON_CLICKED), std::vector<WPARAM>{kMuteId});
    EXPECT_EQ(parent.commands.size(), 0u);
    // The parent decides the checked state: the click alone changes neither state nor picture.
    EXPECT_FALSE(button.GetChecked());
    input::MouseLeave(&button);
    EXPECT_EQ(Picture(&button), BitmapPicture(IDB_MUTE_OFF));
}

TEST_F(BitButtonTest, ButtonClickedIsPostedNotSent) {
    CBitButton button;
    MakeMute(button);
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(parent.Count(WM_BUTTON_CLICKED), 0);
    ProcessPendingEvents();
    EXPECT_EQ(parent.Params(WM_BUTTON_CLICKED), std::vector<WPARAM>{kMuteId});
}

TEST_F(BitButtonTest, PartnerFollowsTheCheckedStateAndPicture) {
    CBitButton first, second;
    MakeMute(first);
    MakeMute(second);
    second.MoveWindow(100, 10, 30, 25);
    first.SetPartner(&second);
    first.SetChecked(TRUE);
    EXPECT_TRUE(second.GetChecked());
    EXPECT_EQ(Picture(&second), BitmapPicture(IDB_MUTE_ON));
    second.SetChecked(FALSE);  // the partner link goes one way
    EXPECT_TRUE(first.GetChecked());
}

TEST_F(BitButtonTest, PartnerChainThatLoopsBackEnds) {
    CBitButton a, b, c;
    for (CBitButton* button : {&a, &b, &c}) MakeMute(*button);
    a.SetPartner(&b);
    b.SetPartner(&c);
    c.SetPartner(&a);
    a.SetChecked(TRUE);
    EXPECT_TRUE(a.GetChecked() && b.GetChecked() && c.GetChecked());
    b.SetChecked(FALSE);
    EXPECT_FALSE(a.GetChecked() || b.GetChecked() || c.GetChecked());

    CBitButton self;
    MakeMute(self);
    self.SetPartner(&self);
    self.SetChecked(TRUE);
    EXPECT_TRUE(self.GetChecked());
}

TEST_F(BitButtonTest, CaptionTakesTheColourOfTheMouseState) {
    CBitButton button;
    Make(button, 8, "MM");
    button.SetTextColors(RGB(0, 0, 255), RGB(255, 0, 0), RGB(255, 0, 0), 0, 0, 0);
    auto shows = [&](COLORREF colour) {
        for (COLORREF c : Picture(&button)) {
            if (Near(c, colour, 60)) return true;
        }
        return false;
    };
    EXPECT_TRUE(shows(RGB(0, 0, 255)));
    EXPECT_FALSE(shows(RGB(255, 0, 0)));
    input::MouseMove(&button, kInside);
    EXPECT_TRUE(shows(RGB(255, 0, 0)));
    EXPECT_FALSE(shows(RGB(0, 0, 255)));
}

TEST_F(BitButtonTest, OnlyPushButtonsBecomeOwnerDrawn) {
    struct Case {
        DWORD style;
        UINT typeAfter;
    };
    for (const Case& c : {Case{BS_PUSHBUTTON, BS_OWNERDRAW}, Case{BS_DEFPUSHBUTTON, BS_OWNERDRAW},
                          Case{BS_AUTOCHECKBOX, BS_AUTOCHECKBOX}, Case{BS_AUTORADIOBUTTON, BS_AUTORADIOBUTTON}}) {
        CBitButton button;
        button.Create("x", WS_CHILD | WS_VISIBLE | c.style, CRect(0, 0, 40, 20), &parent, 9);
        EXPECT_EQ(button.GetButtonStyle() & BS_TYPEMASK, c.typeAfter) << "style " << c.style;
    }
}

TEST_F(BitButtonTest, SetsTheArrowCursorItselfWithoutAskingTheParent) {
    CBitButton button;
    MakeClose(button);
    SetCursor(LoadCursor(nullptr, IDC_HAND));
    input::MouseMove(&button, kInside);
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(parent.Count(WM_SETCURSOR), 0);  // handled by the button itself
}

}  // namespace
