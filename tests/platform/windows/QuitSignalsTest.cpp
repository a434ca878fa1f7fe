// SIGTERM and SIGINT close the program's windows the way their close buttons do.
#include "platform/App.h"
#include "platform/Dialog.h"
#include "platform/Quit_Signals.h"
#include "platform/UiHooks.h"

#include <gtest/gtest.h>

#include <signal.h>

using namespace platform;

namespace {

constexpr UINT kMainDialog = 600;
constexpr UINT kInnerDialog = 601;

const ResourceTable& Resources() {
    static const ResourceTable table{
        {{kMainDialog, "Main", "宋体", 9, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 200, 100, {}},
         {kInnerDialog, "Inner", "宋体", 9, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 100, 50, {}}},
    };
    return table;
}

class CMainDialog : public CDialog {
public:
    CMainDialog() : CDialog(kMainDialog) {}
    int m_nCloses = 0;

protected:
    void OnClose() override {
        ++m_nCloses;
        CDialog::OnClose();
    }
};

class QuitSignals : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        InitApplication();
        RegisterResources(&Resources());
    }
    void TearDown() override {
        ClearUiHooks();
        UnregisterResources(&Resources());
    }
};

// The signal comes while a modal window is open above the main window: both
// close, the main window along its own close path.
TEST_P(QuitSignals, CloseTheModalWindowsThenTheMainWindow) {
    CWinApp app("QuitSignalsTest");
    const CQuit_Signals quitSignals;
    CMainDialog main;
    app.m_pMainWnd = &main;
    intptr_t inner = 0;
    SetModalHandler([&](CDialog& dialog) {
        if (&dialog != &main) {
            raise(GetParam());
            return;
        }
        CDialog innerDialog(kInnerDialog, &main);
        inner = innerDialog.DoModal();
    });
    EXPECT_EQ(main.DoModal(), IDCANCEL);
    EXPECT_EQ(inner, IDCANCEL);
    EXPECT_EQ(main.m_nCloses, 1);
    app.m_pMainWnd = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignals, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == SIGTERM ? "Terminate" : "Interrupt";
                         });

}  // namespace
