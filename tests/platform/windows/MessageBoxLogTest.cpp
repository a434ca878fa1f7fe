// Message boxes of a whole program run by a test: written to a file, never shown.
#include "platform/App.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

TEST(MessageBoxLog, TextsGoToTheFileAndTheFirstButtonAnswers) {
    platform::InitApplication();
    const auto path = std::filesystem::temp_directory_path() / ("boxes-" + std::to_string(getpid()) + ".txt");
    std::filesystem::remove(path);
    setenv("VQ_TEST_MESSAGE_BOX_LOG", path.c_str(), 1);
    EXPECT_EQ(AfxMessageBox("程序正在运行"), IDOK);
    EXPECT_EQ(platform::ShowMessageBox(nullptr, "Sure?", "", MB_YESNO), IDYES);
    unsetenv("VQ_TEST_MESSAGE_BOX_LOG");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "程序正在运行\nSure?\n");
    std::filesystem::remove(path);
}

}  // namespace
