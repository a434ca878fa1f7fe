// The layer's message box shown for real: buttons in the program's language, the
// layer's icons, answers by mouse and keyboard.
#include "platform/App.h"
#include "platform/Dialog.h"
#include "platform/Input.h"
#include "platform/UiHooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace platform;

namespace {

constexpr int kIconId = 20;
constexpr int kTextId = 0xFFFF;

class MessageBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        InitApplication();
        ClearUiHooks();
        unsetenv("VQ_TEST_MESSAGE_BOX_LOG");
    }
    void TearDown() override {
        ClearUiHooks();
        SetUiLanguageSource(nullptr);
    }

    // Shows a box with the text; answer looks at it and answers it as a person would.
    static int Show(UINT type, const std::function<void(CDialog&)>& answer, const std::string& text = "Text") {
        bool ran = false;
        SetModalHandler([&](CDialog& box) {
            ran = true;
            input::Activate(&box);
            answer(box);
        });
        const int result = ShowMessageBox(nullptr, text, "Caption", type);
        EXPECT_TRUE(ran) << "the box ran no modal loop of the layer";
        return result;
    }

    static void Press(CDialog& box, int id) {
        CWnd* button = box.GetDlgItem(id);
        ASSERT_NE(button, nullptr) << id;
        CRect r;
        button->GetClientRect(&r);
        input::Click(button, r.CenterPoint());
    }
};

struct ButtonsCase {
    UINT type;
    UiLanguage language;
    std::vector<std::pair<int, std::string>> buttons;
};

TEST_F(MessageBoxes, ButtonsSpeakTheProgramsLanguageAndAnswerTheirIds) {
    const ButtonsCase cases[] = {
        {MB_OK, UiLanguage::Chinese, {{IDOK, "确定"}}},
        {MB_OKCANCEL, UiLanguage::Chinese, {{IDOK, "确定"}, {IDCANCEL, "取消"}}},
        {MB_YESNO | MB_ICONQUESTION, UiLanguage::Chinese, {{IDYES, "是"}, {IDNO, "否"}}},
        {MB_OK | MB_ICONWARNING, UiLanguage::English, {{IDOK, "OK"}}},
        {MB_OKCANCEL, UiLanguage::English, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}}},
        {MB_YESNO, UiLanguage::English, {{IDYES, "Yes"}, {IDNO, "No"}}},
    };
    for (const ButtonsCase& c : cases) {
        // The language is asked for each box, not once.
        SetUiLanguageSource([&c] { return c.language; });
        for (const auto& [pressed, unused] : c.buttons) {
            const int answer = Show(c.type, [&](CDialog& box) {
                EXPECT_EQ(box.GetWindowText(), "Caption");
                EXPECT_EQ(box.GetDlgItemText(kTextId), "Text");
                for (const auto& [id, text] : c.buttons) EXPECT_EQ(box.GetDlgItemText(id), text) << c.type;
                EXPECT_TRUE(input::ClippedCaptions(&box).empty());
                Press(box, pressed);
            });
            EXPECT_EQ(answer, pressed) << c.type;
        }
    }
}

bool Near(COLORREF c, int r, int g, int b) {
    return std::abs(GetRValue(c) - r) <= 12 && std::abs(GetGValue(c) - g) <= 12 && std::abs(GetBValue(c) - b) <= 12;
}

struct IconCase {
    UINT type;
    CPoint point;
    int r, g, b;
};

TEST_F(MessageBoxes, IconsAreTheLayersOwn) {
    const IconCase cases[] = {
        {MB_ICONERROR, {6, 16}, 0xD0, 0x2B, 0x2B},       {MB_ICONERROR, {16, 16}, 255, 255, 255},
        {MB_ICONWARNING, {8, 26}, 0xF2, 0xB8, 0x1F},     {MB_ICONWARNING, {16, 25}, 0, 0, 0},
        {MB_ICONINFORMATION, {6, 16}, 0x1E, 0x64, 0xC8}, {MB_ICONINFORMATION, {16, 18}, 255, 255, 255},
        {MB_ICONQUESTION, {6, 16}, 0x1E, 0x64, 0xC8},    {MB_ICONQUESTION, {16, 24}, 255, 255, 255},
    };
    for (const IconCase& c : cases) {
        Show(c.type, [&](CDialog& box) {
            CWnd* icon = box.GetDlgItem(kIconId);
            ASSERT_NE(icon, nullptr);
            const COLORREF pixel = input::Pixel(icon, c.point.x, c.point.y);
            EXPECT_TRUE(Near(pixel, c.r, c.g, c.b))
                << c.type << " at " << c.point.x << "," << c.point.y << ": " << std::hex << pixel;
            Press(box, IDOK);
        });
    }
    Show(MB_OK, [&](CDialog& box) {
        EXPECT_EQ(box.GetDlgItem(kIconId), nullptr);
        Press(box, IDOK);
    });
}

TEST_F(MessageBoxes, EnterPressesTheFocusedButtonAndEscapeCancelsWhereABoxCan) {
    EXPECT_EQ(Show(MB_YESNO, [](CDialog& box) { input::Key(box.GetDlgItem(IDYES), VK_RETURN); }), IDYES);
    EXPECT_EQ(Show(MB_YESNO,
                   [](CDialog& box) {
                       input::Focus(box.GetDlgItem(IDNO));
                       input::Key(box.GetDlgItem(IDNO), VK_RETURN);
                   }),
              IDNO);
    EXPECT_EQ(Show(MB_YESNO,
                   [](CDialog& box) {
                       input::Key(&box, VK_ESCAPE);
                       EXPECT_TRUE(box.ContinueModal()) << "a yes-or-no question needs an answer";
                       Press(box, IDNO);
                   }),
              IDNO);
    EXPECT_EQ(Show(MB_OKCANCEL, [](CDialog& box) { input::Key(&box, VK_ESCAPE); }), IDCANCEL);
    EXPECT_EQ(Show(MB_OK, [](CDialog& box) { input::Key(&box, VK_ESCAPE); }), IDOK);
}

TEST_F(MessageBoxes, LongTextWrapsWithinTheBoxAndShowsWhole) {
    std::string words;
    for (int i = 0; i < 40; ++i) words += "word ";
    std::string chinese;
    for (int i = 0; i < 3; ++i) chinese += "无法写入系数文件“fir-b.txt”，当前的滤波器系数没有保存。";
    for (const std::string& t : {words, chinese}) {
        Show(MB_OK | MB_ICONWARNING, [&](CDialog& box) {
            EXPECT_TRUE(input::ClippedCaptions(&box).empty());
            CRect text;
            box.GetDlgItem(kTextId)->GetClientRect(&text);
            EXPECT_GT(text.Height(), 20) << "more than one line";
            Press(box, IDOK);
        }, t);
    }
}

}  // namespace
