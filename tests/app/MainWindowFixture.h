// Runs the main window in a scratch folder, with network discovery aimed at a
// loopback peer (unless a test aims it elsewhere) and message boxes recorded; the
// interface language comes from LANG.
#pragma once

#include "LoopbackPeer.h"
#include "Main_Window.h"
#include "VantorDlg.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/GdiPlus.h"
#include "platform/Input.h"
#include "platform/UiHooks.h"
#include "platform/Udp.h"
#include "vantor/VantorResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

struct ShownBox {
    std::string text;
    std::string ownerTitle;  // the owner's title at that moment
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::InitApplication();
        platform::RegisterResources(&VantorResources());
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            if (const char* value = std::getenv(variable)) savedEnv.emplace_back(variable, value);
        }
        SetLanguage("C.UTF-8");
        // One folder per process and test; a parameterised test's name holds a '/'.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        folder = std::filesystem::temp_directory_path() / ("vantor-" + std::to_string(getpid()) + "-" + name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        platform::SetMessageBoxHandler([this](const platform::MessageBoxRequest& r) {
            boxes.push_back({r.text, r.owner ? r.owner->GetWindowText() : std::string()});
            return IDOK;
        });
    }
    void TearDown() override {
        platform::ClearUiHooks();
        platform::ClockSetManual(false);
        platform::SetSocketsStartupRefused(false);
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(variable);
        for (const auto& [name, value] : savedEnv) setenv(name.c_str(), value.c_str(), 1);
        platform::UnregisterResources(&VantorResources());
    }

    static void SetLanguage(const char* locale) {
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        setenv("LANG", locale, 1);
    }

    // Opens the main window and runs body while its modal loop runs; answers the
    // modal result.
    intptr_t Run(const std::function<void(CVantorDlg&)>& body) {
        CVantorDlg dlg(networkDestination, serialPorts);
        platform::SetModalHandler([&](CDialog& d) {
            if (&d != &dlg) return;
            platform::input::Activate(&dlg);
            body(dlg);
            if (dlg.ContinueModal()) dlg.EndDialog(IDCANCEL);
        });
        return dlg.DoModal();
    }

    LoopbackPeer processor;  // where the network probes go
    platform::Ipv4Endpoint networkDestination = processor.Endpoint();
    // The ports serial discovery probes: none of the machine's unless a test says so.
    SerachPort::PortLister serialPorts = [](std::vector<SerialPortInfo>& list) { list.clear(); };
    std::filesystem::path folder;
    std::filesystem::path previous;
    std::vector<std::pair<std::string, std::string>> savedEnv;
    std::vector<ShownBox> boxes;
};

// The main window with cards: GDI+ started (their link buttons draw with it) and the
// manual clock running (a link button reports its click 500 ms after the press).
class DevicesTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&gdiplus, &input, nullptr);
        platform::ClockSetManual(true);
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        Gdiplus::GdiplusShutdown(gdiplus);
    }
    ULONG_PTR gdiplus = 0;
};
