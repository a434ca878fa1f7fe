// The main window through real input on the offscreen platform.
#include "MainWindowFixture.h"

#include "Kestrel_Resources.h"
#include "platform/Menu.h"

#include <fstream>

using namespace platform;

namespace {

const std::string kTitle = "Digtial audio processor V1.10";

struct LanguageCase {
    const char* locale;
    std::vector<std::string> captions;  // Device, Presets, Group
    const char* networkMessage;
};

void PrintTo(const LanguageCase& c, std::ostream* out) { *out << c.locale; }

const LanguageCase kEnglish{"C.UTF-8", {"Device", "Presets", "Group"}, "Cannot open Network!"};
const LanguageCase kChinese{"zh_CN.UTF-8", {"设备", "预设", "联调"}, "打不开网络!"};

class MainWindowLanguage : public MainWindowTest, public ::testing::WithParamInterface<LanguageCase> {};

CRect RectIn(CWnd& parent, UINT id) {
    CRect r;
    parent.GetDlgItem(static_cast<int>(id))->GetWindowRect(&r);
    parent.ScreenToClient(&r);
    return r;
}

TEST_P(MainWindowLanguage, OpensAtItsSizeWithTitleCaptionsAndCardColumn) {
    SetLanguage(GetParam().locale);
    Run([&](CVantorDlg& dlg) {
        CRect window;
        dlg.GetWindowRect(&window);
        EXPECT_EQ(window.Size(), CSize(1366, 726));
        EXPECT_EQ(dlg.GetWindowText(), kTitle);
        std::vector<std::string> captions;
        for (UINT id : {IDC_BTN_DEVICE, IDC_BTN_PRESETS, IDC_BTN_GROUP}) captions.push_back(dlg.GetDlgItemText(id));
        EXPECT_EQ(captions, GetParam().captions);
        // Buttons at (145, 4), (221, 4) and (297, 4) dialog units, 50 x 14.
        const CSize base = dlg.GetBaseUnits();
        const CRect device = RectIn(dlg, IDC_BTN_DEVICE);
        EXPECT_EQ(device.TopLeft(), CPoint((145 * base.cx + 2) / 4, (4 * base.cy + 4) / 8));
        EXPECT_EQ(device.Width(), (50 * base.cx + 2) / 4);
        EXPECT_EQ(RectIn(dlg, IDC_BTN_GROUP).left, (297 * base.cx + 2) / 4);
        EXPECT_EQ(dlg.CardAreaRect(), CRect(4, 4, 195, 722));
        EXPECT_EQ(dlg.NextCardPoint(), CPoint(4, 4));
        EXPECT_EQ(g_pMainDlg, &dlg);
    });
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(g_pMainDlg, nullptr);
}

TEST_P(MainWindowLanguage, WithoutTheNetworkTheMessageShowsOnceBeforeTheTitleAndNoProbeLeaves) {
    SetLanguage(GetParam().locale);
    SetSocketsStartupRefused(true);
    ClockSetManual(true);
    Run([&](CVantorDlg&) { ClockAdvance(3500); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, GetParam().networkMessage);
    EXPECT_NE(boxes[0].ownerTitle, kTitle);
    EXPECT_FALSE(processor.Receive(50));
}

INSTANTIATE_TEST_SUITE_P(Languages, MainWindowLanguage, ::testing::Values(kEnglish, kChinese),
                         [](const auto& info) { return info.index == 0 ? "English" : "Chinese"; });

TEST_F(MainWindowTest, MenusAreLoadedAndTheInputOnlyGroupMenuLacksTheOutputEntry) {
    Run([&](CVantorDlg& dlg) {
        const CMenu* device = dlg.DeviceMenu().GetSubMenu(0);
        ASSERT_NE(device, nullptr);
        ASSERT_EQ(device->GetMenuItemCount(), 5);
        EXPECT_EQ(device->GetSubMenu(0)->GetMenuItemCount(), 21);
        EXPECT_EQ(device->GetMenuItemID(3), ID_CHANNEL_COPY);
        EXPECT_EQ(device->GetMenuItemID(4), ID_ADD_BY_ADDRESS);
        ASSERT_EQ(dlg.GroupMenu().GetSubMenu(0)->GetMenuItemCount(), 2);
        const CMenu* inputOnly = dlg.GroupInputMenu().GetSubMenu(0);
        ASSERT_EQ(inputOnly->GetMenuItemCount(), 1);
        EXPECT_EQ(inputOnly->GetMenuItemID(0), ID_INPUT_GROUP);
    });
}

TEST_F(MainWindowTest, EnterAndEscapeLeaveTheWindowOpenWithTheFocusOnIt) {
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
        const intptr_t result = Run([&](CVantorDlg& dlg) {
            CWnd* button = dlg.GetDlgItem(IDC_BTN_PRESETS);
            input::Focus(button);
            input::Key(button, key);
            EXPECT_TRUE(dlg.ContinueModal()) << key;
            EXPECT_EQ(CWnd::GetFocus(), &dlg) << key;
            input::Key(&dlg, key);
            EXPECT_TRUE(dlg.ContinueModal()) << key;
            EXPECT_TRUE(dlg.IsWindowVisible()) << key;
            dlg.EndDialog(55);
        });
        EXPECT_EQ(result, 55) << key;
    }
}

// Inside a device editor's panel Enter is the editor library's: it keeps the focus in
// its panel, where the main window's own rule would have taken it.
TEST_F(MainWindowTest, TheEditorLibrarySeesKeysBeforeTheMainWindow) {
    Run([&](CVantorDlg& dlg) {
        MyClass editor;
        editor.Init(&dlg, 200, 40, 800, 600);
        editor.Shwo_Window(SW_SHOW);
        CWnd* panel = dlg.GetDlgItem(IDC_EDITOR_PANEL);
        ASSERT_NE(panel, nullptr);
        input::Focus(panel);
        ASSERT_EQ(CWnd::GetFocus(), panel);
        input::Key(panel, VK_RETURN);
        EXPECT_EQ(CWnd::GetFocus(), panel);
        EXPECT_TRUE(dlg.ContinueModal());
    });
}

TEST_F(MainWindowTest, AboutBoxOpensFromTheSystemMenu) {
    std::vector<std::string> offered;
    std::string caption, okText;
    Run([&](CVantorDlg& dlg) {
        SetMenuHandler([&](const CMenu& menu, CWnd*) {
            for (const auto& item : menu.Items()) offered.push_back(item.separator ? "-" : item.text);
            return menu.Items().back().id;
        });
        SetModalHandler([&](CDialog& about) {
            caption = about.GetWindowText();
            okText = about.GetDlgItemText(IDOK);
            about.EndDialog(IDOK);
        });
        input::Click(&dlg, CPoint(700, 400), input::Button::Right);
        EXPECT_TRUE(dlg.ContinueModal());
    });
    ASSERT_GE(offered.size(), 2u);
    EXPECT_EQ(offered[offered.size() - 2], "-");
    EXPECT_EQ(offered.back(), "关于 Vantor(&A)...");
    EXPECT_EQ(caption, "关于 Vantor");
    EXPECT_EQ(okText, "确定");
}

// A 73-byte answer whose DeviceId ends in `last`.
std::vector<std::uint8_t> AnswerFrom(std::uint8_t last) {
    std::vector<std::uint8_t> bytes(73, 0x11);
    bytes[4 + 2 + 5] = last;
    return bytes;
}

TEST_F(MainWindowTest, EverySecondThePollHandsEveryAnswerWaitingToTheWindowAndProbesAgain) {
    ClockSetManual(true);
    Run([&](CVantorDlg& dlg) {
        const auto probe = processor.Receive();
        ASSERT_TRUE(probe);
        for (std::uint8_t last : {0xA1, 0xB2}) {
            const auto bytes = AnswerFrom(last);
            processor.SendTo(probe->sender, bytes.data(), bytes.size());
        }
        EXPECT_FALSE(processor.Receive(20));
        ClockAdvance(1000);
        ASSERT_EQ(dlg.Devices().GetSize(), 2);
        EXPECT_EQ(dlg.Devices().GetAt(0)->GetData()->Info[2 + 5], 0xA1);
        EXPECT_EQ(dlg.Devices().GetAt(1)->GetData()->Info[2 + 5], 0xB2);
        EXPECT_TRUE(processor.Receive(100));
        ClockAdvance(1000);
        EXPECT_TRUE(processor.Receive(100));
        EXPECT_EQ(dlg.Devices().GetSize(), 2);
    });
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindowTest, ClosingEndsTheRunAndTheNetworkPoll) {
    ClockSetManual(true);
    const intptr_t result = Run([&](CVantorDlg& dlg) {
        ASSERT_TRUE(processor.Receive());
        dlg.PostMessage(WM_CLOSE);
        ProcessPendingEvents();
        EXPECT_FALSE(dlg.ContinueModal());
    });
    EXPECT_EQ(result, IDCANCEL);
    ClockAdvance(3000);
    EXPECT_FALSE(processor.Receive(50));
}

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(MainWindowTest, WorkingFoldersAreMadeOnlyWhereNothingOfTheirNameExists) {
    Run([](CVantorDlg&) {});
    for (const char* name : {"Preset", "PEQSet", "FirData"}) EXPECT_TRUE(fs::is_directory(name)) << name;

    WriteFile("Preset/kept.txt", "kept");
    fs::remove("PEQSet");
    WriteFile("PEQSet", "a plain file");
    fs::remove("FirData");
    Run([](CVantorDlg&) {});
    EXPECT_EQ(ReadFile("Preset/kept.txt"), "kept");
    EXPECT_TRUE(fs::is_regular_file("PEQSet"));
    EXPECT_EQ(ReadFile("PEQSet"), "a plain file");
    EXPECT_TRUE(fs::is_directory("FirData"));
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
