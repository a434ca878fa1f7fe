// Dialogs from templates, standard controls, data exchange, message boxes and the
// system menu.
#include "Recorder.h"

#include "platform/App.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Input.h"
#include "platform/Menu.h"
#include "platform/UiHooks.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

constexpr UINT kDialog = 500;
constexpr UINT kEdit = 1001;
constexpr UINT kOther = 1002;
constexpr UINT kList = 1003;
constexpr UINT kLabel = 1004;

const ResourceTable& Resources() {
    static const ResourceTable table{
        {{kDialog,
          "Test",
          "宋体",
          9,
          WS_POPUP | WS_CAPTION | WS_SYSMENU,
          0,
          0,
          200,
          100,
          {
              {kEdit, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, 10, 10, 40, 14},
              {kOther, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, 60, 10, 40, 14},
              {kList, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 30, 48, 100, 0, {"a", "b", "c"}},
              {kLabel, "STATIC", "label", WS_CHILD | WS_VISIBLE, 10, 50, 40, 8},
          }}},
    };
    return table;
}

class TestDialog : public CDialog {
public:
    TestDialog() : CDialog(kDialog) {}
    int m_nValue = 5;
    std::vector<std::pair<UINT, UINT>> commands;
    std::vector<UINT> sysCommands;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, kEdit, m_nValue);
        DDV_MinMaxInt(pDX, m_nValue, 20, 20000);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }
    void OnSysCommand(UINT id, LPARAM lParam) override {
        sysCommands.push_back(id);
        CDialog::OnSysCommand(id, lParam);
    }
};

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        InitApplication();
        RegisterResources(&Resources());
        SetMessageBoxHandler([this](const MessageBoxRequest& r) {
            boxes.push_back(r.text);
            return IDOK;
        });
    }
    void TearDown() override {
        ClearUiHooks();
        UnregisterResources(&Resources());
    }
    // Runs the dialog modally; body runs inside its loop, then ends it.
    intptr_t RunModal(TestDialog& dlg, const std::function<void()>& body) {
        SetModalHandler([&](CDialog&) {
            input::Activate(&dlg);
            body();
            if (dlg.ContinueModal()) dlg.EndDialog(77);
        });
        return dlg.DoModal();
    }
    std::vector<std::string> boxes;
};

TEST_F(Dialogs, TemplateUnitsBecomePixelsThroughTheFontBaseUnits) {
    TestDialog dlg;
    RunModal(dlg, [&] {
        const CSize base = dlg.GetBaseUnits();
        EXPECT_GT(base.cx, 3);
        EXPECT_GT(base.cy, 10);
        CRect client;
        dlg.GetClientRect(&client);
        EXPECT_EQ(client.Width(), (200 * base.cx + 2) / 4);
        EXPECT_EQ(client.Height(), (100 * base.cy + 4) / 8);
        CRect edit;
        dlg.GetDlgItem(kEdit)->GetWindowRect(&edit);
        dlg.ScreenToClient(&edit);
        EXPECT_EQ(edit.left, (10 * base.cx + 2) / 4);
        EXPECT_EQ(edit.Height(), (14 * base.cy + 4) / 8);
        EXPECT_EQ(dlg.GetDlgItemText(kEdit), "5");  // the members were shown
    });
}

TEST_F(Dialogs, EndDialogAnswersTheResultAndDestroysTheWindow) {
    TestDialog dlg;
    EXPECT_EQ(RunModal(dlg, [] {}), 77);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(Dialogs, EnterActsAsOkAndEscapeAsCancel) {
    TestDialog dlg;
    EXPECT_EQ(RunModal(dlg, [&] {
                  dlg.GetDlgItem(kEdit)->SetWindowText("300");
                  dlg.GetDlgItem(kEdit)->SetFocus();
                  input::Key(dlg.GetDlgItem(kEdit), VK_RETURN);
              }),
              IDOK);
    EXPECT_EQ(dlg.m_nValue, 300);
    TestDialog second;
    EXPECT_EQ(RunModal(second, [&] { input::Key(&second, VK_ESCAPE); }), IDCANCEL);
}

struct ExchangeCase {
    const char* text;
    int expectedValue;
    const char* expectedMessage;  // empty: none
};

class DataExchange : public Dialogs, public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(DataExchange, ReadsChecksAndReportsWithFocusBackInTheEdit) {
    const ExchangeCase c = GetParam();
    TestDialog dlg;
    RunModal(dlg, [&] {
        CWnd* edit = dlg.GetDlgItem(kEdit);
        dlg.GetDlgItem(kOther)->SetFocus();
        edit->SetWindowText(c.text);
        const BOOL ok = dlg.UpdateData(TRUE);
        EXPECT_EQ(ok, *c.expectedMessage == 0);
        EXPECT_EQ(dlg.m_nValue, c.expectedValue);
        if (*c.expectedMessage) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], c.expectedMessage);
            EXPECT_EQ(CWnd::GetFocus(), edit);
            int start = -1, end = -1;
            static_cast<CEdit*>(edit)->GetSel(start, end);
            EXPECT_EQ(start, 0);
            EXPECT_EQ(end, static_cast<int>(std::string(c.text).size()));
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataExchange,
    ::testing::Values(ExchangeCase{"1000", 1000, ""}, ExchangeCase{" 20 ", 20, ""},
                      ExchangeCase{"abc", 5, "请键入一个整数。"}, ExchangeCase{"12x", 5, "请键入一个整数。"},
                      ExchangeCase{"", 5, "请键入一个整数。"},
                      ExchangeCase{"30000", 30000, "“请填入一个在20和20000之间的整数。”"},
                      ExchangeCase{"-5", -5, "“请填入一个在20和20000之间的整数。”"}),
    [](const ::testing::TestParamInfo<ExchangeCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(Dialogs, EditNotifiesFocusLossAndTypingReachesTheText) {
    TestDialog dlg;
    RunModal(dlg, [&] {
        CWnd* edit = dlg.GetDlgItem(kEdit);
        edit->SetWindowText("");
        input::Focus(edit);
        input::Type(edit, "42");
        EXPECT_EQ(edit->GetWindowText(), "42");
        dlg.commands.clear();
        input::Focus(dlg.GetDlgItem(kOther));
        EXPECT_NE(std::find(dlg.commands.begin(), dlg.commands.end(), std::make_pair(kEdit, EN_KILLFOCUS)),
                  dlg.commands.end());
    });
}

TEST_F(Dialogs, ListNotifiesUserChoiceButNotProgramChanges) {
    TestDialog dlg;
    RunModal(dlg, [&] {
        auto* list = static_cast<CComboBox*>(dlg.GetDlgItem(kList));
        EXPECT_EQ(list->GetCount(), 3);
        EXPECT_EQ(list->GetLBText(1), "b");
        dlg.commands.clear();
        list->SetCurSel(0);
        EXPECT_TRUE(dlg.commands.empty());
        input::Focus(list);
        input::Key(list, VK_DOWN);
        EXPECT_EQ(list->GetCurSel(), 1);
        EXPECT_EQ(std::count(dlg.commands.begin(), dlg.commands.end(), std::make_pair(kList, CBN_SELCHANGE)), 1);
    });
}

TEST_F(Dialogs, ListTakesTheWheelOnlyWhileItHasTheFocus) {
    TestDialog dlg;
    RunModal(dlg, [&] {
        auto* list = static_cast<CComboBox*>(dlg.GetDlgItem(kList));
        list->SetCurSel(1);
        input::Focus(dlg.GetDlgItem(kEdit));
        dlg.commands.clear();
        for (int delta : {-120, 120, -120}) input::Wheel(list, CPoint(5, 5), delta);
        EXPECT_EQ(list->GetCurSel(), 1);
        EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(kEdit));
        EXPECT_TRUE(dlg.commands.empty());

        input::Focus(list);
        input::Wheel(list, CPoint(5, 5), -120);
        EXPECT_EQ(list->GetCurSel(), 2);
        EXPECT_EQ(std::count(dlg.commands.begin(), dlg.commands.end(), std::make_pair(kList, CBN_SELCHANGE)), 1);
    });
}

TEST_F(Dialogs, SystemMenuOpensOnRightClickAndSendsTheChosenCommand) {
    TestDialog dlg;
    std::vector<std::string> offered;
    SetMenuHandler([&](const CMenu& menu, CWnd*) {
        for (const auto& item : menu.Items()) offered.push_back(item.text);
        return 16u;
    });
    RunModal(dlg, [&] {
        dlg.GetSystemMenu(FALSE)->AppendMenu(MF_STRING, 16, "关于(&A)...");
        input::Click(&dlg, CPoint(5, 150), input::Button::Right);
        EXPECT_EQ(dlg.sysCommands, std::vector<UINT>{16});
        dlg.SetFocus();
        input::Key(&dlg, VK_F10, MK_SHIFT);
        EXPECT_EQ(dlg.sysCommands, (std::vector<UINT>{16, 16}));
    });
    EXPECT_EQ(offered.back(), "关于(&A)...");
}

}  // namespace
