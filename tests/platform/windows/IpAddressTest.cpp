// The IP address control: set, read and cleared by the program, typed into by the
// user while enabled.
#include "platform/App.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Gdi.h"
#include "platform/Input.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

constexpr UINT kDialog = 900;
constexpr UINT kShown = 1009, kGreyed = 1010;

const ResourceTable& Resources() {
    static const ResourceTable table{
        {{kDialog,
          "Address",
          "Arial",
          8,
          WS_POPUP,
          0,
          0,
          160,
          60,
          {
              {kShown, "SysIPAddress32", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 9, 10, 68, 12},
              {kGreyed, "SysIPAddress32", "", WS_CHILD | WS_VISIBLE | WS_DISABLED, 9, 33, 68, 12},
          }}},
    };
    return table;
}

// Pixels of the window that differ from its background.
int Ink(CWnd* wnd, COLORREF background) {
    CRect r;
    wnd->GetClientRect(&r);
    int count = 0;
    for (int y = 3; y < r.bottom - 3; ++y) {
        for (int x = 3; x < r.right - 3; ++x) count += input::Pixel(wnd, x, y) != background;
    }
    return count;
}

class IpAddress : public ::testing::Test {
protected:
    void SetUp() override {
        InitApplication();
        RegisterResources(&Resources());
        ASSERT_TRUE(dlg.Create(kDialog));
        dlg.ShowWindow(SW_SHOW);
        input::Activate(&dlg);
        shown = dynamic_cast<CIPAddressCtrl*>(dlg.GetDlgItem(kShown));
        greyed = dynamic_cast<CIPAddressCtrl*>(dlg.GetDlgItem(kGreyed));
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(greyed, nullptr);
    }
    void TearDown() override { UnregisterResources(&Resources()); }
    CDialog dlg;
    CIPAddressCtrl* shown = nullptr;
    CIPAddressCtrl* greyed = nullptr;
};

TEST_F(IpAddress, BlankUntilSetThenReadBackAsBytesNumberAndText) {
    BYTE b[4] = {9, 9, 9, 9};
    EXPECT_TRUE(greyed->IsBlank());
    EXPECT_EQ(greyed->GetAddress(b[0], b[1], b[2], b[3]), 0);
    EXPECT_EQ(b[0] | b[1] | b[2] | b[3], 0);
    EXPECT_EQ(greyed->GetWindowText(), "");

    greyed->SetAddress(192, 168, 1, 100);
    EXPECT_FALSE(greyed->IsBlank());
    EXPECT_EQ(greyed->GetAddress(b[0], b[1], b[2], b[3]), 4);
    EXPECT_EQ((std::vector<int>{b[0], b[1], b[2], b[3]}), (std::vector<int>{192, 168, 1, 100}));
    DWORD address = 0;
    EXPECT_EQ(greyed->GetAddress(address), 4);
    EXPECT_EQ(address, 0xC0A80164u);
    EXPECT_EQ(greyed->GetWindowText(), "192.168.1.100");

    greyed->SetAddress(MAKEIPADDRESS(10, 0, 0, 255));
    EXPECT_EQ(greyed->GetWindowText(), "10.0.0.255");
    greyed->ClearAddress();
    EXPECT_TRUE(greyed->IsBlank());
    EXPECT_EQ(greyed->GetAddress(address), 0);
}

TEST_F(IpAddress, ShowsTheNumbersOnWhiteOrOnGreyWhenDisabled) {
    EXPECT_EQ(input::Pixel(shown, 3, 3), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(input::Pixel(greyed, 3, 3), GetSysColor(COLOR_BTNFACE));
    const int dotsOnly = Ink(greyed, GetSysColor(COLOR_BTNFACE));
    EXPECT_GT(dotsOnly, 0);
    greyed->SetAddress(192, 168, 1, 100);
    EXPECT_GT(Ink(greyed, GetSysColor(COLOR_BTNFACE)), dotsOnly * 3);
    greyed->ClearAddress();
    EXPECT_EQ(Ink(greyed, GetSysColor(COLOR_BTNFACE)), dotsOnly);
}

TEST_F(IpAddress, ADisabledControlOnlyShowsItsAddress) {
    greyed->SetAddress(10, 200, 1, 2);
    input::Click(greyed, CPoint(5, 5));
    input::Type(greyed, "7");
    input::Key(greyed, VK_BACK);
    EXPECT_EQ(greyed->GetWindowText(), "10.200.1.2");
}

// Typing as a person does: digits, dots that move on, a fourth digit that moves
// on by itself, and keys that erase and move between the fields.
TEST_F(IpAddress, TypedDigitsFillTheFieldsOneAfterTheOther) {
    struct Case {
        const char* typed;
        std::vector<UINT> keys;  // pressed after typing
        const char* text;
        int fields;
    };
    const Case cases[] = {
        {"192.168.1.100", {}, "192.168.1.100", 4},
        {"1921681100", {}, "192.168.110.0", 4},  // a full field passes on
        {"10..0.0.5", {}, "10.0.0.5", 4},        // a dot in an empty field does nothing
        {"10.0.300.7", {}, "10.0.255.7", 4},     // above 255 becomes 255
        {"10.0.0.1234", {}, "10.0.0.123", 4},    // the last field takes three digits
        {"10.0", {}, "10.0..", 2},
        {"10.0.0.5", {VK_BACK, VK_BACK, VK_BACK}, "10.0..", 2},  // on into the previous field
        {"10.0.0.5", {VK_HOME, VK_DELETE}, ".0.0.5", 3},
        {"10.0.0.5", {VK_LEFT, VK_LEFT}, "10.0.0.5", 4},
        {"", {}, "", 0},
    };
    for (const Case& c : cases) {
        shown->ClearAddress();
        input::Focus(shown);
        input::Type(shown, c.typed);
        for (UINT key : c.keys) input::Key(shown, key);
        EXPECT_EQ(shown->GetWindowText(), c.text) << c.typed;
        DWORD address = 0;
        EXPECT_EQ(shown->GetAddress(address), c.fields) << c.typed;
        EXPECT_EQ(shown->IsBlank(), c.fields == 0) << c.typed;
    }
}

// Moving into a field selects it, so what is typed there replaces it.
TEST_F(IpAddress, AClickedFieldIsReplacedByWhatIsTyped) {
    shown->SetAddress(192, 168, 1, 100);
    CRect r;
    shown->GetClientRect(&r);
    input::Click(shown, CPoint(r.Width() * 5 / 8, r.Height() / 2));
    EXPECT_EQ(CWnd::GetFocus(), shown);
    input::Type(shown, "7");
    EXPECT_EQ(shown->GetWindowText(), "192.168.7.100");
    input::Key(shown, VK_RIGHT);
    input::Type(shown, "9");
    EXPECT_EQ(shown->GetWindowText(), "192.168.7.9");
}

// The focused field shows its digits selected or a caret after them; without the
// focus neither shows.
TEST_F(IpAddress, OnlyTheFocusedControlShowsTheCaret) {
    shown->SetAddress(10, 0, 0, 5);
    const int unfocused = Ink(shown, GetSysColor(COLOR_WINDOW));
    input::Focus(shown);
    EXPECT_GT(Ink(shown, GetSysColor(COLOR_WINDOW)), unfocused);
    EXPECT_EQ(input::Pixel(shown, 3, 3), GetSysColor(COLOR_WINDOW));
    input::Focus(&dlg);
    EXPECT_EQ(Ink(shown, GetSysColor(COLOR_WINDOW)), unfocused);
}

TEST_F(IpAddress, CreatedByTheProgramAsWell) {
    CIPAddressCtrl own;
    ASSERT_TRUE(own.Create(WS_CHILD | WS_VISIBLE, CRect(5, 80, 120, 100), &dlg, 77));
    own.SetAddress(1, 2, 3, 4);
    EXPECT_EQ(dlg.GetDlgItem(77), &own);
    EXPECT_EQ(own.GetWindowText(), "1.2.3.4");
}

}  // namespace
