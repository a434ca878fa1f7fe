// Presets of the editor's earlier versions (NAME.prs), carried over to preset
// files. The old files here are laid out by the test itself, byte by byte, as the
// old editor wrote them.
#include "Old_Preset_Bytes.h"
#include "Old_Preset_File.h"
#include "Preset_Json.h"
#include "Settings_Helpers.h"
#include "Work_Folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// A 4x8 processor's settings with something changed in a few modules.
ProcessorSettings Show() {
    ProcessorSettings settings = DefaultSettings(Model(1));
    Set(settings, "in1.name", "Vocal");
    Set(settings, "in2.peq4.gain", "-4.5");
    Set(settings, "out3.lpf.type", "LR_48");
    Set(settings, "out7.gain", "-12");
    return settings;
}

class OldPresets : public WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        fs::create_directories(kPresetFolder);
    }
    static void Write(const std::string& file, const std::string& bytes) {
        std::ofstream(fs::path(kPresetFolder) / file, std::ios::binary) << bytes;
    }
    static std::string Contents(const std::string& file) {
        std::ifstream in(fs::path(kPresetFolder) / file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static Old_Preset_Carry_Over CarryOver() {
        return Carry_Over_Old_Presets(CNamed_Store(kPresetFolder, kOldPresetExtension), Preset_Store());
    }
};

TEST_F(OldPresets, EachFileIsConvertedRefusedWithItsReasonOrLeftAlone) {
    const std::string show = OldPresetBytes(Show(), 1);
    ProcessorSettings wild = Show();
    Set(wild, "in3.gain", "-60");
    std::string outOfRange = OldPresetBytes(wild, 1);
    const std::int16_t tooLoud = 999;  // in3.gain in tenths of a dB: 99.9 dB
    std::memcpy(outOfRange.data() + 8 + 256 + FindSetting("in3.gain")->Offset, &tooLoud, sizeof tooLoud);
    // A 2x4's file holds whatever the old editor kept for the channels it lacks.
    ProcessorSettings small = DefaultSettings(Model(3));
    Set(small, "in1.gain", "-3");
    std::string smallBytes = OldPresetBytes(small, 3);
    std::memcpy(smallBytes.data() + 8 + 256 + FindSetting("in8.gain")->Offset, &tooLoud, sizeof tooLoud);
    std::string notPreset = show;
    notPreset[0] = 'X';
    std::string garbled = show;  // a GBK lead byte without its second byte
    garbled[8 + 8 * 16] = '\x81';
    garbled[8 + 8 * 16 + 1] = ' ';

    const struct {
        const char* name;
        std::string bytes;
        const char* reason;  // empty: converted
    } cases[] = {
        {"Show", show, ""},
        {"Small", smallBytes, ""},
        {"Short", show.substr(0, 100), "the file has 100 bytes, an old preset "},
        {"Long", show + '\0', "bytes, an old preset "},
        {"Empty", "", "the file has 0 bytes"},
        {"Foreign", OldPresetBytes(Show(), 99), "the file is for an unknown model (code 99)"},
        {"Other kind", notPreset, "the file is no old preset"},
        {"Loud", outOfRange, "the value of in3.gain is out of range"},
        {"Garbled", garbled, "out1.name holds bytes that are no text"},
        {"Kept", show, "a preset of that name exists"},
    };
    for (const auto& c : cases) Write(std::string(c.name) + ".prs", c.bytes);
    Write("Kept.json", "{\"mine\": true}\n");

    const Old_Preset_Carry_Over done = CarryOver();
    EXPECT_EQ(done.Converted, (std::vector<std::string>{"Show", "Small"}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Contents(std::string(c.name) + ".prs"), c.bytes);  // never touched
        const auto left = std::ranges::find(done.NotConverted, std::string(c.name), &Old_Preset_Carry_Over::Left::Name);
        if (*c.reason == '\0') {
            EXPECT_EQ(left, done.NotConverted.end());
            continue;
        }
        ASSERT_NE(left, done.NotConverted.end());
        EXPECT_NE(left->Reason.find(c.reason), std::string::npos) << left->Reason;
        if (std::string(c.name) != "Kept") {
            EXPECT_FALSE(fs::exists(fs::path(kPresetFolder) / (std::string(c.name) + ".json")));
        }
    }
    EXPECT_EQ(Contents("Kept.json"), "{\"mine\": true}\n");

    Preset_Content preset;
    std::string error;
    ASSERT_TRUE(Read_Preset(Contents("Show.json"), preset, error)) << error;
    EXPECT_EQ(preset.Settings.Model, &Model(1));
    EXPECT_EQ(preset.Settings.Image, Show().Image);
    ASSERT_TRUE(Read_Preset(Contents("Small.json"), preset, error)) << error;
    EXPECT_EQ(preset.Settings.Model, &Model(3));
    EXPECT_EQ(Get(preset.Settings, "in1.gain"), "-3");
    EXPECT_EQ(Get(preset.Settings, "in8.gain"), Get(DefaultSettings(Model(3)), "in8.gain"));

    // Once carried over, a file is passed over quietly; the others are named again.
    const Old_Preset_Carry_Over again = CarryOver();
    EXPECT_TRUE(again.Converted.empty());
    EXPECT_EQ(again.NotConverted.size(), done.NotConverted.size());
}

// Link groups the old editor did not know unlink their channel, as it did on load.
TEST(OldPresetFile, UnknownLinkGroupsUnlink) {
    ProcessorSettings settings = Show();
    Set(settings, "in2.link", "3");
    std::string bytes = OldPresetBytes(settings, 1);
    bytes[8 + 256 + FindSetting("in1.link")->Offset] = 9;
    ProcessorSettings read;
    std::string error;
    ASSERT_TRUE(Read_Old_Preset(bytes, read, error)) << error;
    EXPECT_EQ(Get(read, "in1.link"), "0");
    EXPECT_EQ(Get(read, "in2.link"), "3");
}

}  // namespace
