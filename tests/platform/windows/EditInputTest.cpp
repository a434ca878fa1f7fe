// Focus moves between windows, the edit's modified flag, keys its Qt editor does not
// use, and pictures of edits.
#include "Recorder.h"

#include "platform/App.h"
#include "platform/Controls.h"
#include "platform/Gdi.h"
#include "platform/Input.h"
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

using namespace platform;

namespace {

class KeyCountingEdit : public CEdit {
public:
    int keyDowns = 0;

protected:
    void OnKeyDown(UINT ch, UINT repeat, UINT flags) override {
        ++keyDowns;
        CEdit::OnKeyDown(ch, repeat, flags);
    }
};

class EditInput : public ::testing::Test {
protected:
    void SetUp() override {
        InitApplication();
        top.Create("VQTop", "top", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0);
        edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 110, 30), &top, 5);
        input::Focus(&edit);
        top.log.clear();
    }
    RecorderWnd top;
    KeyCountingEdit edit;
};

TEST_F(EditInput, FocusMovingBetweenWindowsTellsBoth) {
    RecorderWnd a;
    RecorderWnd b;
    a.Create("VQA", "", WS_CHILD | WS_VISIBLE, CRect(0, 50, 20, 70), &top, 8);
    b.Create("VQB", "", WS_CHILD | WS_VISIBLE, CRect(30, 50, 50, 70), &top, 9);
    a.SetFocus();
    ProcessPendingEvents();
    EXPECT_EQ(a.Count(WM_SETFOCUS), 1);
    b.SetFocus();
    ProcessPendingEvents();
    ASSERT_EQ(a.Count(WM_KILLFOCUS), 1);
    ASSERT_EQ(b.Count(WM_SETFOCUS), 1);
    for (const Received& r : b.log) {
        if (r.message == WM_SETFOCUS) {
            EXPECT_EQ(reinterpret_cast<HWND>(r.wParam), a.m_hWnd);
        }
    }
    edit.SetFocus();
    ProcessPendingEvents();
    EXPECT_EQ(b.Count(WM_KILLFOCUS), 1);
    EXPECT_EQ(edit.GetFocus(), &edit);
}

TEST_F(EditInput, TypingRaisesTheModifiedFlagAndSettingTheTextClearsIt) {
    edit.SetWindowText("7");
    EXPECT_FALSE(edit.GetModify());
    input::Type(&edit, "12");
    EXPECT_TRUE(edit.GetModify());
    edit.SetWindowText("3");
    EXPECT_FALSE(edit.GetModify());
    edit.SetModify(TRUE);
    EXPECT_TRUE(edit.GetModify());
}

TEST_F(EditInput, KeyTheEditorIgnoresReachesTheEditOnceAndNotItsParent) {
    input::Key(&edit, VK_UP);  // a single-line Qt editor has no use for Up
    EXPECT_EQ(edit.keyDowns, 1);
    EXPECT_EQ(top.Count(WM_KEYDOWN), 0);
    EXPECT_EQ(top.Count(WM_KEYUP), 0);
}

TEST_F(EditInput, PictureOfAnEditShowsItsText) {
    edit.SetWindowText("8888");
    const std::string path = ::testing::TempDir() + "edit_picture_" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(input::SaveSurface(&edit, path));
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> png{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
    std::remove(path.c_str());
    const ResourceTable table{{}, {}, {}, {{1, png.data(), png.size()}}, {}};
    RegisterResources(&table);
    CBitmap picture;
    ASSERT_TRUE(picture.LoadBitmap(1));
    UnregisterResources(&table);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&picture);
    int dark = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 100; ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 200) ++dark;
        }
    }
    EXPECT_GT(dark, 20);  // the digits, not a blank face
}

}  // namespace
