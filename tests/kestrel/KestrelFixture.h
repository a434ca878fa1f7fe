// An editor bound the way the manager binds a device's: a main window that hands
// its messages to the editor library first, a card that records what the editor
// tells it, and the card's link button.
#pragma once

#include "ColorButton.h"
#include "Editor_Messages.h"
#include "Kestrel_Resources.h"
#include "MyClass.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/GdiPlus.h"
#include "platform/Input.h"
#include "platform/UiHooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The main window: every message is offered to the editor library first.
class CTestMainWnd : public CWnd {
protected:
    BOOL PreTranslateMessage(MSG* pMsg) override { return DllPreTranslateMessage(pMsg); }
};

// The card: keeps the link and text messages of the editor.
class CTestCard : public CWnd {
public:
    std::vector<std::pair<UINT, LPARAM>> m_messages;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_LINK_STATE || message == WM_DEVICE_TEXTS) {
            m_messages.emplace_back(message, lParam);
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Sets or clears environment variables for one test and puts them back afterwards.
class CEnvironment {
public:
    void Set(const char* name, const char* value) {
        if (!m_saved.count(name)) {
            const char* old = std::getenv(name);
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~CEnvironment() {
        for (const auto& [name, value] : m_saved) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

// Clicks a control of parent in its middle.
inline void Press(CWnd* parent, UINT id) {
    CWnd* control = parent->GetDlgItem(static_cast<int>(id));
    CRect r;
    control->GetClientRect(&r);
    platform::input::Click(control, r.CenterPoint());
}

// Replaces the text of an edit by typing.
inline void Type(CWnd* parent, UINT id, const std::string& text) {
    auto* edit = static_cast<CEdit*>(parent->GetDlgItem(static_cast<int>(id)));
    platform::input::Focus(edit);
    edit->SetSel(0, -1);
    platform::input::Type(edit, text);
}

class KestrelTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::InitApplication();
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_gdiplus, &input, nullptr);
        m_env.Set("LC_ALL", nullptr);
        m_env.Set("LC_MESSAGES", nullptr);
        m_env.Set("LANG", "C.UTF-8");
        m_main.Create("KestrelTestMain", "", WS_POPUP, CRect(0, 0, 1366, 726), nullptr, 0);
        m_card.Create("KestrelTestCard", "", WS_CHILD | WS_VISIBLE, CRect(4, 4, 190, 120), &m_main, 1);
        m_link.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 60, 30), &m_card, 1010);
        m_link.SetActive(TRUE);
        platform::input::Activate(&m_main);
    }

    void TearDown() override {
        platform::ClearUiHooks();
        platform::ClockSetManual(false);
        m_link.DestroyWindow();
        m_card.DestroyWindow();
        m_main.DestroyWindow();
        Gdiplus::GdiplusShutdown(m_gdiplus);
    }

    // Binds the editor as the manager does a new device's, then shows its panel.
    void Bind(MyClass& editor) {
        editor.Init(&m_main, 200, 0, 0, 0);
        editor.SetDevice_Dlg(&m_card);
        editor.Shwo_Window(0);
    }

    CWnd* Panel() const { return m_main.GetDlgItem(IDC_EDITOR_PANEL); }
    CWnd* Strip(int index) const { return Panel()->GetDlgItem(static_cast<int>(IDC_STRIP_FIRST) + index); }
    CWnd* Input(int channel) const { return Strip(channel); }
    CWnd* Output(int channel) const { return Strip(8 + channel); }

    // Runs body inside the next modal dialog; a dialog body leaves open is cancelled.
    static void WithNextDialog(std::function<void(CDialog&)> body) {
        platform::SetModalHandler([body](CDialog& dialog) {
            platform::input::Activate(&dialog);
            body(dialog);
            if (dialog.ContinueModal()) dialog.EndDialog(IDCANCEL);
        });
    }

    std::vector<std::pair<UINT, LPARAM>>& Messages() { return m_card.m_messages; }

    CEnvironment m_env;
    CTestMainWnd m_main;
    CTestCard m_card;
    CColorButton m_link;
    ULONG_PTR m_gdiplus = 0;
};
