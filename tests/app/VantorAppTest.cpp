// The single-instance guard of the application object over given process lists.
#include "MainWindowFixture.h"
#include "Vantor.h"

using namespace platform;

namespace {

// One row of the guard table: name becomes the test's suffix, others follow this process's own
// entry in the list, and running is what IsAlreadyRunning must answer.
struct GuardCase {
    const char* name;
    std::vector<ProcessEntry> others;  // besides this process, listed as "Vantor"
    bool running;
};

class Guard : public MainWindowTest, public ::testing::WithParamInterface<GuardCase> {};

// The list always opens with this process itself under the exact name, so the guard has to skip
// its own id; when another copy is found, the one box shown carries the Chinese text even under
// the C.UTF-8 locale the fixture sets.
TEST_P(Guard, OnlyAnotherProcessOfTheExactFileNameCounts) {
    std::vector<ProcessEntry> list{{CurrentProcessId(), "Vantor"}};
    list.insert(list.end(), GetParam().others.begin(), GetParam().others.end());
    CVantorApp app([&](std::vector<ProcessEntry>& out) {
        out = list;
        return true;
    });
    EXPECT_EQ(app.IsAlreadyRunning(), GetParam().running);
    const std::vector<std::string> expected =
        GetParam().running ? std::vector<std::string>{"程序正在运行"} : std::vector<std::string>{};
    std::vector<std::string> shown;
    for (const ShownBox& box : boxes) shown.push_back(box.text);
    EXPECT_EQ(shown, expected);
}

// One more than this process's id, so an entry with it is never this process.
const DWORD kOther = CurrentProcessId() + 1;

// Each case differs from AnotherCopy in one way: letter case, a .exe suffix, or text before or
// after the name; only the exact name under another id counts.
INSTANTIATE_TEST_SUITE_P(
    Lists, Guard,
    ::testing::Values(GuardCase{"OnlyItself", {}, false},
                      GuardCase{"AnotherCopy", {{1, "bash"}, {kOther, "Vantor"}}, true},
                      GuardCase{"OtherCase", {{kOther, "vantor"}}, false},
                      GuardCase{"WindowsName", {{kOther, "Vantor.exe"}}, false},
                      GuardCase{"CopyUnderAnotherName", {{kOther, "Vantor2"}, {kOther + 1, "MyVantor"}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, UnreadableProcessListCountsAsNoOtherCopy) {
    CVantorApp app([](std::vector<ProcessEntry>&) { return false; });
    EXPECT_FALSE(app.IsAlreadyRunning());
    EXPECT_TRUE(boxes.empty());
}

// Every locale expects the same Chinese text; the guard stops InitInstance before any window opens
// and before anything named Preset appears in the scratch folder.
TEST_F(MainWindowTest, SecondStartTellsTheUserInEveryLanguageAndOpensNoWindow) {
    for (const char* locale : {"C.UTF-8", "zh_CN.UTF-8"}) {
        SetLanguage(locale);
        boxes.clear();
        int windows = 0;
        SetModalHandler([&](CDialog& d) {
            ++windows;
            d.EndDialog(IDCANCEL);
        });
        CVantorApp app([](std::vector<ProcessEntry>& out) {
            out = {{CurrentProcessId() + 1, "Vantor"}};
            return true;
        });
        EXPECT_FALSE(app.InitInstance());
        app.ExitInstance();
        EXPECT_EQ(windows, 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "程序正在运行");
        EXPECT_FALSE(std::filesystem::exists("Preset"));
    }
}

// The box is the real one of the layer: its button speaks the editor library's language.
TEST_F(MainWindowTest, MessageBoxButtonsSpeakTheInterfaceLanguage) {
    for (const auto& [locale, ok] : {std::pair{"C.UTF-8", "OK"}, std::pair{"zh_CN.UTF-8", "确定"}}) {
        SetLanguage(locale);
        // Clearing the handler lets the real box run as a modal dialog, which the modal handler
        // reads and then closes with a click on its OK button.
        SetMessageBoxHandler(nullptr);
        std::string shown;
        SetModalHandler([&](CDialog& box) {
            shown = box.GetDlgItemText(IDOK);
            CWnd* button = box.GetDlgItem(IDOK);
            CRect r;
            button->GetClientRect(&r);
            input::Click(button, r.CenterPoint());
        });
        CVantorApp app([](std::vector<ProcessEntry>& out) {
            out = {{CurrentProcessId() + 1, "Vantor"}};
            return true;
        });
        EXPECT_FALSE(app.InitInstance());
        app.ExitInstance();
        EXPECT_EQ(shown, ok) << locale;
    }
}

}  // namespace
