// The file dialog shown for real on the offscreen platform, answered as a person
// would: a name typed and Open or Save pressed, or Cancel.
#include "platform/App.h"
#include "platform/FileDialog.h"
#include "platform/UiHooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace platform;

namespace {

class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        InitApplication();
        ClearUiHooks();
        std::string pattern = (fs::temp_directory_path() / "filedialog-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = fs::canonical(pattern);
        std::ofstream(m_folder / "taps.txt") << "1\n";
        std::ofstream(m_folder / "other.dat") << "x";
    }
    void TearDown() override {
        ClearUiHooks();
        fs::remove_all(m_folder);
    }

    std::optional<std::string> Run(CFileDialog::Mode mode, const std::function<void()>& person) {
        CFileDialog dialog(mode, "Pick taps", m_folder.string(), {"Filter text (*.txt)", "All files (*)"});
        dialog.SetDefaultExtension("txt");
        bool shown = false;
        file_dialog::WhenShown([&] {
            shown = true;
            EXPECT_EQ(file_dialog::ShownTitle(), "Pick taps");
            EXPECT_EQ(fs::path(file_dialog::ShownFolder()), m_folder);
            person();
        });
        auto chosen = dialog.DoModal();
        EXPECT_TRUE(shown);
        EXPECT_EQ(file_dialog::ShownTitle(), "") << "the dialog is still open";
        return chosen;
    }

    fs::path m_folder;
};

TEST_F(FileDialogs, OpenAnswersTheChosenFileAndNothingOnCancel) {
    EXPECT_EQ(Run(CFileDialog::Mode::Open, [] { EXPECT_TRUE(file_dialog::Choose("taps.txt")); }),
              (m_folder / "taps.txt").string());
    // A full path works as well as a name in the dialog's folder.
    const std::string full = (m_folder / "other.dat").string();
    EXPECT_EQ(Run(CFileDialog::Mode::Open, [&] { EXPECT_TRUE(file_dialog::Choose(full)); }), full);
    EXPECT_EQ(Run(CFileDialog::Mode::Open, [] { EXPECT_TRUE(file_dialog::Cancel()); }), std::nullopt);
    EXPECT_FALSE(file_dialog::Cancel()) << "no dialog shows";
}

TEST_F(FileDialogs, SaveTakesTheDefaultExtensionAndAsksBeforeReplacing) {
    int asked = 0;
    EXPECT_EQ(Run(CFileDialog::Mode::Save, [] { EXPECT_TRUE(file_dialog::Choose("new")); }),
              (m_folder / "new.txt").string());

    // Replacing a file is asked; No goes back to the dialog, where the person cancels.
    SetMessageBoxHandler([&](const MessageBoxRequest& box) {
        ++asked;
        EXPECT_NE(box.text.find("taps.txt"), std::string::npos) << box.text;
        EXPECT_EQ(box.type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
        file_dialog::WhenShown([] { EXPECT_TRUE(file_dialog::Cancel()); });
        return IDNO;
    });
    EXPECT_EQ(Run(CFileDialog::Mode::Save, [] { EXPECT_TRUE(file_dialog::Choose("taps.txt")); }), std::nullopt);
    EXPECT_EQ(asked, 1);

    SetMessageBoxHandler([&](const MessageBoxRequest&) { return ++asked, IDYES; });
    EXPECT_EQ(Run(CFileDialog::Mode::Save, [] { EXPECT_TRUE(file_dialog::Choose("taps.txt")); }),
              (m_folder / "taps.txt").string());
    EXPECT_EQ(asked, 2);
}

}  // namespace
