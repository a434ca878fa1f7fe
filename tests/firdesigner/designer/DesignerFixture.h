// Runs the designer window in a scratch folder, with message boxes recorded.
#pragma once

#include "FirEngine.h"
#include "QuillonDlg.h"
#include "platform/App.h"
#include "platform/GdiPlus.h"
#include "platform/Input.h"
#include "platform/UiHooks.h"
#include "quillon/QuillonResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

// Each test gets a fresh application with the designer's resources, a running GDI+, and its own
// empty folder as the working directory. Every message box is answered with IDOK, and its text is
// appended to `boxes`.
class DesignerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::InitApplication();
        platform::RegisterResources(&QuillonResources());
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
        // One folder per process and test: another run of the same test (another
        // checkout's, at the same time) must not share it.
        folder = std::filesystem::temp_directory_path() /
                 ("quillon-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Anything already at this path is removed before the folder is created, so the test
        // always starts in an empty folder.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        previous = std::filesystem::current_path();
        // FileLines opens "fir-b.txt" by a relative path, so the designer's file is read from this
        // scratch folder.
        std::filesystem::current_path(folder);
        platform::SetMessageBoxHandler([this](const platform::MessageBoxRequest& r) {
            boxes.push_back(r.text);
            return IDOK;
        });
    }
    void TearDown() override {
        // Hooks are cleared first, because the message box handler captures `this`. The working
        // directory goes back before the folder is deleted, so the process is never left inside a
        // removed directory.
        platform::ClearUiHooks();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
        Gdiplus::GdiplusShutdown(token);
        platform::UnregisterResources(&QuillonResources());
    }

    // Opens the designer and runs body while its modal loop runs.
    void Run(const std::function<void(CQuillonDlg&)>& body) {
        CQuillonDlg dlg;
        // This runs for every dialog that goes modal but acts only on this designer, so the about
        // box and message boxes pass through. If `body` did not end the dialog itself, it is
        // cancelled so DoModal returns.
        platform::SetModalHandler([&](CDialog& d) {
            if (&d != &dlg) return;
            platform::input::Activate(&dlg);
            body(dlg);
            if (dlg.ContinueModal()) dlg.EndDialog(IDCANCEL);
        });
        dlg.DoModal();
    }

    static std::vector<std::string> FileLines() {
        std::ifstream in("fir-b.txt", std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        std::vector<std::string> lines;
        std::string text = all.str(), line;
        // Only text followed by CRLF counts as a line. A missing file gives an empty list, and a
        // final line without CRLF is dropped.
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find("\r\n", at);
            if (end == std::string::npos) break;
            lines.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }

    // The file a fresh design with these settings writes.
    static std::vector<std::string> ExpectedLines(int taps, FilterType type, double f1, double f2, int window,
                                                  double p) {
        // The zeroed buffer always yields kMaxTaps lines, whatever `taps` is. A shorter design
        // therefore ends in zero rows, as the written file does.
        double buffer[kMaxTaps] = {};
        DesignFir(taps, type, f1, f2, window, p, buffer, 48000.0);
        std::vector<std::string> lines;
        for (double v : buffer) lines.push_back(FormatTap(v));
        return lines;
    }

    // Filled by GdiplusStartup and handed back to GdiplusShutdown in TearDown.
    ULONG_PTR token = 0;
    std::filesystem::path folder;
    std::filesystem::path previous;
    std::vector<std::string> boxes;
};
