// The gallery program writes a picture of every control state it is meant to show.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The pictures a person expects to find, by control family.
const char* const kPictures[] = {
    // bitmap buttons
    "bitbutton_close_normal", "bitbutton_close_hover", "bitbutton_close_pressed", "bitbutton_close_disabled",
    "bitbutton_mute_normal", "bitbutton_mute_hover", "bitbutton_mute_pressed", "bitbutton_mute_disabled",
    "bitbutton_mute_checked_normal", "bitbutton_mute_checked_hover", "bitbutton_mute_checked_pressed",
    "bitbutton_mute_checked_disabled", "bitbutton_caption_normal", "bitbutton_caption_hover",
    "bitbutton_caption_pressed", "bitbutton_caption_disabled",
    // colour buttons
    "colorbutton_push_normal", "colorbutton_push_hover", "colorbutton_push_pressed", "colorbutton_push_focused",
    "colorbutton_push_disabled", "colorbutton_push_active", "colorbutton_push_active_hover",
    "colorbutton_push_level", "colorbutton_palette_normal", "colorbutton_palette_hover",
    "colorbutton_palette_pressed", "colorbutton_palette_active", "colorbutton_palette_selected",
    "colorbutton_palette_selected_hover", "colorbutton_palette_selected_active", "colorbutton_check_normal",
    "colorbutton_check_hover", "colorbutton_check_pressed", "colorbutton_check_active",
    "colorbutton_check_active_hover",
    // group boxes
    "groupbox_card_selected", "groupbox_card_deselected", "groupbox_card_disabled", "groupbox_single",
    "groupbox_etched", "groupbox_double", "groupbox_caption_left", "groupbox_caption_left_disabled",
    "groupbox_caption_centre", "groupbox_caption_centre_disabled", "groupbox_caption_right",
    "groupbox_caption_right_disabled",
    // gain slider and number box
    "slider_normal", "slider_focused", "slider_dragging", "slider_disabled", "numedit_normal", "numedit_focused",
    "numedit_disabled",
};

int RunGallery(const std::string& folder) {
    std::string program = GALLERY_PATH;
    std::string target = folder;
    char* argv[] = {program.data(), target.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, GALLERY_PATH, nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

bool IsPng(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    char signature[8] = {};
    in.read(signature, sizeof signature);
    return in && std::string(signature, 8) == std::string("\x89PNG\r\n\x1a\n", 8);
}

TEST(Gallery, WritesAPictureOfEveryState) {
    std::string pattern = (fs::temp_directory_path() / "gallery_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = fs::path(pattern) / "pictures";  // made by the gallery

    ASSERT_EQ(RunGallery(folder.string()), 0);
    for (const char* name : kPictures) {
        const fs::path file = folder / (std::string(name) + ".png");
        EXPECT_TRUE(IsPng(file)) << file;
    }
    fs::remove_all(pattern);
}

TEST(Gallery, WithoutAFolderItSaysHowToUseIt) {
    std::string program = GALLERY_PATH;
    char* argv[] = {program.data(), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, GALLERY_PATH, nullptr, nullptr, argv, environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
