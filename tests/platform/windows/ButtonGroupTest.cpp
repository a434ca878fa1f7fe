// Check boxes, auto radio groups and group boxes: their state by mouse and space
// bar, the groups formed by WS_GROUP, and their standard looks.
#include "Recorder.h"

#include "platform/App.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Gdi.h"
#include "platform/Input.h"
#include "platform/UiHooks.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace platform;

namespace {

constexpr UINT kDialog = 800;
constexpr UINT kFrame = 10, kIn = 11, kOut = 12, kBoth = 13, kLeft = 14, kRight = 15, kAll = 16;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kRadio = kChild | BS_AUTORADIOBUTTON;

const ResourceTable& Resources() {
    static const ResourceTable table{
        {{kDialog,
          "Buttons",
          "Arial",
          8,
          WS_POPUP | WS_CAPTION,
          0,
          0,
          220,
          120,
          {
              {kFrame, "BUTTON", "Frame", kChild | BS_GROUPBOX, 5, 5, 100, 100},
              {kIn, "BUTTON", "In", kRadio | WS_GROUP | WS_TABSTOP, 10, 20, 40, 10},
              {kOut, "BUTTON", "Out", kRadio, 10, 35, 40, 10},
              {kBoth, "BUTTON", "Both", kRadio, 10, 50, 40, 10},
              {kLeft, "BUTTON", "Left", kRadio | WS_GROUP, 120, 20, 40, 10},
              {kRight, "BUTTON", "Right", kRadio, 120, 35, 40, 10},
              {kAll, "BUTTON", "All", kChild | BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 120, 60, 40, 10},
          }}},
    };
    return table;
}

class ClickLog : public CDialog {
public:
    ClickLog() : CDialog(kDialog) {}
    std::vector<UINT> clicked;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (HIWORD(wParam) == BN_CLICKED) clicked.push_back(LOWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }
};

class Buttons : public ::testing::Test {
protected:
    void SetUp() override {
        InitApplication();
        RegisterResources(&Resources());
        ASSERT_TRUE(dlg.Create(kDialog));
        dlg.ShowWindow(SW_SHOW);
        input::Activate(&dlg);
    }
    void TearDown() override {
        ClearUiHooks();
        UnregisterResources(&Resources());
    }
    CButton* Button(UINT id) { return static_cast<CButton*>(dlg.GetDlgItem(static_cast<int>(id))); }
    void Click(UINT id) { input::Click(Button(id), CPoint(3, 3)); }
    std::vector<int> Checks(std::initializer_list<UINT> ids) {
        std::vector<int> out;
        for (UINT id : ids) out.push_back(Button(id)->GetCheck());
        return out;
    }
    // A sum over the pixels of a window, to tell two looks apart.
    std::uint64_t Look(UINT id) {
        CRect r;
        Button(id)->GetClientRect(&r);
        std::uint64_t sum = 0;
        for (int y = 0; y < r.bottom; ++y) {
            for (int x = 0; x < r.right; ++x) sum = sum * 31 + input::Pixel(Button(id), x, y);
        }
        return sum;
    }
    ClickLog dlg;
};

TEST_F(Buttons, CheckingARadioButtonUnchecksOnlyTheOthersOfItsGroup) {
    Click(kLeft);
    Click(kIn);
    EXPECT_EQ(Checks({kIn, kOut, kBoth, kLeft, kRight}), (std::vector<int>{1, 0, 0, 1, 0}));
    Click(kBoth);
    EXPECT_EQ(Checks({kIn, kOut, kBoth, kLeft, kRight}), (std::vector<int>{0, 0, 1, 1, 0}));
    Click(kRight);
    EXPECT_EQ(Checks({kIn, kOut, kBoth, kLeft, kRight}), (std::vector<int>{0, 0, 1, 0, 1}));
    Click(kBoth);
    EXPECT_EQ(Button(kBoth)->GetCheck(), 1);
    EXPECT_EQ(dlg.clicked, (std::vector<UINT>{kLeft, kIn, kBoth, kRight, kBoth}));
}

TEST_F(Buttons, SpaceBarActsAsAClick) {
    input::Focus(Button(kAll));
    input::Key(Button(kAll), VK_SPACE);
    EXPECT_EQ(Button(kAll)->GetCheck(), 1);
    input::Key(Button(kAll), VK_SPACE);
    EXPECT_EQ(Button(kAll)->GetCheck(), 0);

    Click(kIn);
    input::Focus(Button(kOut));
    input::Key(Button(kOut), VK_SPACE);
    EXPECT_EQ(Checks({kIn, kOut}), (std::vector<int>{0, 1}));
    EXPECT_EQ(dlg.clicked, (std::vector<UINT>{kAll, kAll, kIn, kOut}));
}

TEST_F(Buttons, CheckedAndUncheckedLookDifferentAndTheGroupBoxFramesAnEmptyInside) {
    const std::uint64_t unchecked = Look(kAll);
    Button(kAll)->SetCheck(BST_CHECKED);
    EXPECT_NE(Look(kAll), unchecked);
    const std::uint64_t radioOff = Look(kOut);
    Button(kOut)->SetCheck(BST_CHECKED);
    EXPECT_NE(Look(kOut), radioOff);

    CWnd* frame = Button(kFrame);
    CRect r;
    frame->GetClientRect(&r);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    bool leftEdge = false;
    for (int x = 0; x < 4; ++x) leftEdge |= input::Pixel(frame, x, r.Height() / 2) != face;
    EXPECT_TRUE(leftEdge);
    EXPECT_EQ(input::Pixel(frame, r.Width() / 2, r.Height() / 2), face);
    // A group box is never clicked, even when a click reaches it.
    input::Click(frame, CPoint(r.Width() - 3, r.Height() - 3));
    EXPECT_TRUE(dlg.clicked.empty());
}

}  // namespace
