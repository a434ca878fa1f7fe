// The numeric edit: value types, the character filter, commits on focus loss, live
// reads, Up/Down, wheel and the notifications to the parent.
#include "ControlMessages.h"
#include "NumEdit.h"
#include "Recorder.h"

#include "platform/App.h"
#include "platform/Input.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

constexpr UINT kEditId = 1005;

// A card: reads the edit's value whenever the edit says it changed, as the card does.
class CardWnd : public RecorderWnd {
public:
    CNumEdit* edit = nullptr;
    std::vector<int> reads;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_NUMEDIT_CHANGED && edit) reads.push_back(edit->GetValue());
        return RecorderWnd::WindowProc(message, wParam, lParam);
    }
};

class NumEdit : public ::testing::Test {
protected:
    void SetUp() override {
        InitApplication();
        card.Create("VQCard", "card", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 120), nullptr, 0);
        edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(120, 40, 180, 60), &card, kEditId);
        other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 40, 60, 60), &card, 77);
        card.edit = &edit;
        UseCardConfiguration();
        input::Activate(&card);
        Leave();  // activation may have focused the edit: each test starts outside it
        card.log.clear();
    }

    // Linear type, raw 0..750 with one decimal, scale 0.1, offset 60.
    void UseCardConfiguration() {
        edit.SetType(CNumEdit::NUMTYPE_LINEAR, "");
        edit.SetRange(0, 750, 1);
        edit.SetScale(0.1);
        edit.SetOffset(60.0);
        edit.SetValue(600);
    }

    // Gives the edit the focus (which selects its text) and types.
    void TypeIn(const std::string& text) {
        input::Focus(&edit);
        input::Type(&edit, text);
    }
    void Leave() { input::Focus(&other); }

    std::vector<LPARAM> Changed() const {
        std::vector<LPARAM> ids;
        for (const Received& r : card.log) {
            if (r.message != WM_NUMEDIT_CHANGED) continue;
            EXPECT_EQ(r.wParam, 0u);
            ids.push_back(r.lParam);
        }
        return ids;
    }

    // Key codes of the arrow notifications, in order.
    std::vector<LPARAM> Arrows() const {
        std::vector<LPARAM> keys;
        for (const Received& r : card.log) {
            if (r.message != WM_NUMEDIT_ARROW) continue;
            EXPECT_EQ(r.wParam, kEditId);
            keys.push_back(r.lParam);
        }
        return keys;
    }

    CardWnd card;
    CNumEdit edit;
    CEdit other;
};

struct Shown {
    int raw;
    const char* text;
};

class NumEditShows : public NumEdit, public ::testing::WithParamInterface<Shown> {};

TEST_P(NumEditShows, TheRawValueInDisplayUnits) {
    edit.SetValue(GetParam().raw);
    EXPECT_EQ(edit.GetWindowText(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Card, NumEditShows,
                         ::testing::Values(Shown{0, "-60.0"}, Shown{600, "0.0"}, Shown{750, "15.0"},
                                           Shown{22, "-57.8"}, Shown{599, "-0.1"}));

struct Commit {
    const char* typed;
    int raw;
    const char* shown;
};

class NumEditCommits : public NumEdit, public ::testing::WithParamInterface<Commit> {};

TEST_P(NumEditCommits, TypedTextWhenTheFocusLeaves) {
    TypeIn(GetParam().typed);
    EXPECT_EQ(edit.GetWindowText(), GetParam().typed);
    Leave();
    EXPECT_EQ(edit.GetWindowText(), GetParam().shown);
    EXPECT_EQ(Changed(), std::vector<LPARAM>{kEditId});
    EXPECT_EQ(card.reads, std::vector<int>{GetParam().raw});
    EXPECT_EQ(edit.GetValue(), GetParam().raw);
}

INSTANTIATE_TEST_SUITE_P(Card, NumEditCommits,
                         ::testing::Values(Commit{"-57.7", 22, "-57.8"}, Commit{"3.3", 632, "3.2"},
                                           Commit{"20", 750, "15.0"}, Commit{"-70", 0, "-60.0"},
                                           Commit{"5-.", 650, "5.0"}, Commit{"-", 600, "0.0"}));

TEST_F(NumEdit, LeavingWithoutTypingCommitsNothing) {
    input::Focus(&edit);
    Leave();
    EXPECT_TRUE(Changed().empty());
    edit.SetWindowText("12");  // the program's text is no typing either
    input::Focus(&edit);
    Leave();
    EXPECT_TRUE(Changed().empty());
    EXPECT_EQ(edit.GetValue(), 600);
}

TEST_F(NumEdit, CommitStaysInTheRangeWhereTheScaleRoundsBelowMin) {
    edit.SetRange(3, 750, 1);  // 3 * 0.1 - 60 + 60 is 2.99999... / 0.1
    TypeIn("-70");
    Leave();
    EXPECT_EQ(edit.GetValue(), 3);
    EXPECT_EQ(edit.GetWindowText(), "-59.7");
}

struct Filter {
    const char* typed;
    const char* kept;
};

class NumEditFilter : public NumEdit, public ::testing::WithParamInterface<Filter> {};

TEST_P(NumEditFilter, KeepsDigitsMinusAndPoint) {
    TypeIn(GetParam().typed);
    EXPECT_EQ(edit.GetWindowText(), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Characters, NumEditFilter,
                         ::testing::Values(Filter{"12ab3", "123"}, Filter{"+5", "5"}, Filter{"1,5", "15"},
                                           Filter{"-3.5", "-3.5"}, Filter{"4-.-", "4-.-"},
                                           Filter{"x Y", "0.0"},
                                           Filter{"\xE4\xB8\xAD"
                                                  "7",
                                                  "7"}));

TEST_F(NumEdit, EnterNeitherCommitsNorTypesAndPutsTheCaretFirst) {
    TypeIn("3.3");
    input::Key(&edit, VK_RETURN);
    EXPECT_EQ(edit.GetWindowText(), "3.3");
    EXPECT_TRUE(Changed().empty());
    int start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
}

struct StepCase {
    int from;
    UINT key;
    int to;
    bool told;
};

class NumEditSteps : public NumEdit, public ::testing::WithParamInterface<StepCase> {};

TEST_P(NumEditSteps, UpAndDownStepOneInsideTheRange) {
    const StepCase c = GetParam();
    edit.SetValue(c.from);
    input::Focus(&edit);
    input::Key(&edit, c.key);
    EXPECT_EQ(edit.GetValue(), c.to);
    EXPECT_EQ(Changed().size(), c.told ? 1u : 0u);
    EXPECT_EQ(card.reads, c.told ? std::vector<int>{c.to} : std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(Card, NumEditSteps,
                         ::testing::Values(StepCase{375, VK_UP, 376, true}, StepCase{375, VK_DOWN, 374, true},
                                           StepCase{750, VK_UP, 750, false}, StepCase{0, VK_DOWN, 0, false}));

TEST_F(NumEdit, ChangeIsSentAtOnceAndArrowIsPosted) {
    edit.SendMessage(WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(Changed(), std::vector<LPARAM>{kEditId});  // before any queued work ran
    EXPECT_EQ(edit.GetWindowText(), "0.1");

    edit.SendMessage(WM_KEYDOWN, VK_LEFT, 1);
    EXPECT_TRUE(Arrows().empty());
    ProcessPendingEvents();
    EXPECT_EQ(Arrows(), std::vector<LPARAM>{VK_LEFT});

    input::Focus(&edit);
    input::Key(&edit, VK_RIGHT);
    input::Key(&edit, VK_RIGHT, MK_CONTROL);
    EXPECT_EQ(Arrows(), (std::vector<LPARAM>{VK_LEFT, VK_RIGHT}));
}

TEST_F(NumEdit, WheelStepsPerNotchAndTellsEveryMessage) {
    edit.SetValue(375);
    input::Wheel(&edit, CPoint(5, 5), 40);
    input::Wheel(&edit, CPoint(5, 5), 40);
    EXPECT_EQ(edit.GetValue(), 375);
    input::Wheel(&edit, CPoint(5, 5), 40);
    EXPECT_EQ(edit.GetValue(), 376);
    input::Wheel(&edit, CPoint(5, 5), -120);
    EXPECT_EQ(edit.GetValue(), 375);
    EXPECT_EQ(Changed().size(), 4u);
    EXPECT_EQ(card.Count(WM_MOUSEWHEEL), 0);  // handled here, not passed on

    edit.SetValue(750);
    input::Wheel(&edit, CPoint(5, 5), 120);
    EXPECT_EQ(edit.GetValue(), 750);
    EXPECT_EQ(Changed().size(), 5u);
}

TEST_F(NumEdit, ClickAfterTypingMakesTheParentReadTheTypedValue) {
    TypeIn("3.3");
    input::Click(&edit, CPoint(5, 5));
    ASSERT_EQ(card.reads.size(), 1u);
    EXPECT_EQ(card.reads[0], 633);  // the live rule: (3.3 + 60) * 10 / (0.1 * 10)
    Leave();
    EXPECT_EQ(edit.GetWindowText(), "3.3");  // nothing left to commit
    EXPECT_EQ(card.reads.size(), 1u);
}

TEST_F(NumEdit, SetRangeKeepsTheOldTextUntilTheNextRedisplay) {
    edit.SetRange(100, 200, 1);
    EXPECT_EQ(edit.GetWindowText(), "0.0");
    EXPECT_EQ(edit.GetValue(), 100);
    edit.Redisplay();
    EXPECT_EQ(edit.GetWindowText(), "-50.0");
}

TEST_F(NumEdit, IntegerTypeReadsOnlyAudioBandValuesWhileTyping) {
    edit.SetType(CNumEdit::NUMTYPE_INT, "");
    edit.SetRange(0, 1000, 0);
    edit.SetValue(500);
    TypeIn("15");
    EXPECT_EQ(edit.GetValue(), 500);
    input::Type(&edit, "0");  // "150"
    EXPECT_EQ(edit.GetValue(), 150);
    input::Type(&edit, "00");  // "15000": in the band, kept inside the range
    EXPECT_EQ(edit.GetValue(), 1000);
    Leave();  // read already: nothing to commit
    EXPECT_EQ(edit.GetWindowText(), "15000");

    TypeIn("7");  // below the band: only the commit takes it
    Leave();
    EXPECT_EQ(edit.GetValue(), 7);
    EXPECT_EQ(edit.GetWindowText(), "7");
}

struct TypeCase {
    int type;
    double scale;
    double offset;
    int decimals;
    const char* suffix;
    int raw;
    const char* shown;
    const char* typed;
    int committed;
};

class NumEditTypes : public NumEdit, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(NumEditTypes, ShowAndCommitByTheirRules) {
    const TypeCase c = GetParam();
    edit.SetRange(-1000, 5000, c.decimals);
    edit.SetScale(c.scale);
    edit.SetOffset(c.offset);
    edit.SetType(c.type, c.suffix);
    edit.SetValue(c.raw);
    EXPECT_EQ(edit.GetWindowText(), c.shown);
    TypeIn(c.typed);
    Leave();
    EXPECT_EQ(edit.GetValue(), c.committed);
}

INSTANTIATE_TEST_SUITE_P(
    All, NumEditTypes,
    ::testing::Values(TypeCase{CNumEdit::NUMTYPE_INT, 0, 0, 1, "", 42, "42", "-7", -7},
                      TypeCase{CNumEdit::NUMTYPE_INT, 0, 0, 1, "", 42, "42", "99999", 5000},
                      TypeCase{CNumEdit::NUMTYPE_CENTI, 0, 0, 1, "", 1234, "12.34", "5.678", 567},
                      TypeCase{CNumEdit::NUMTYPE_LINEAR, 0.5, 10, 2, "dB", 30, "5.00dB", "-2.25", 15},
                      TypeCase{CNumEdit::NUMTYPE_LINEAR, 1, 0, 3, "", 7, "7.000", "1.5", 1},
                      TypeCase{CNumEdit::NUMTYPE_LINEAR, 1, 0, 5, "", 7, "7", "9999", 5000},
                      TypeCase{CNumEdit::NUMTYPE_LINEAR_INT, 0.1, 60, 1, "", 600, "0", "-3", 570},
                      TypeCase{CNumEdit::NUMTYPE_RATIO, 1, 10, 2, "x", 25, "2.50x", "1.234", 12},
                      TypeCase{CNumEdit::NUMTYPE_RATIO, 1, 10, 1, "", 25, "2.5", "-900", -1000}));

}  // namespace
