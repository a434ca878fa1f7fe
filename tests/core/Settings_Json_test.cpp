// Settings files: the JSON form of a processor's settings.
#include "Settings_Json.h"
#include "Settings_Helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Model 19 settings with a non-ASCII name, a card level and changes in several modules, including
// FIR taps.
ProcessorSettings Edited() {
    ProcessorSettings settings = DefaultSettings(Model(19));
    Set(settings, "name", "Hall 大厅");
    Set(settings, "card.level", "-6.5");
    Set(settings, "in2.peq4.gain", "-4.5");
    Set(settings, "out3.lpf.type", "LR_48");
    Set(settings, "out4.mix.in1.gain", "-12");
    Set(settings, "out2.fir.taps", "0.1,0.2,-0.3");
    return settings;
}

class SettingsFile : public ::testing::Test {
protected:
    // Each process gets its own folder under the system temp directory, named by its pid, so
    // parallel runs do not share files. TearDown removes the folder with everything in it.
    void SetUp() override {
        m_folder = fs::temp_directory_path() / ("settings-" + std::to_string(getpid()));
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }
    fs::path m_folder;
};

TEST(SettingsJson, HoldsWhatTheModelHasAndReadsBackTheSame) {
    const ProcessorSettings edited = Edited();
    const SettingsJson file = SettingsToJson(edited);
    // Paths become nested objects, one level per dot: in2.peq4.gain is
    // file["in2"]["peq4"]["gain"], and taps are an array. Parameters the model lacks are left out,
    // so model 19 has no in3 and its out1 mix has no in3 column.
    EXPECT_EQ(file["format"], "kestrel-settings");
    EXPECT_EQ(file["version"], 1);
    EXPECT_EQ(file["model"], 19);
    EXPECT_EQ(file["name"], "Hall 大厅");
    EXPECT_EQ(file["in2"]["peq4"]["gain"], -4.5);
    EXPECT_EQ(file["out3"]["lpf"]["type"], "LR_48");
    EXPECT_EQ(file["out2"]["fir"]["taps"][2], -0.3);
    EXPECT_FALSE(file.contains("in3"));
    EXPECT_FALSE(file["out1"]["mix"].contains("in3"));

    // Reading the file back onto fresh defaults restores both spaces byte for byte.
    ProcessorSettings read = DefaultSettings(Model(19));
    std::string error;
    ASSERT_TRUE(ApplySettingsJson(file, read, error)) << error;
    EXPECT_EQ(read.Image, edited.Image);
    EXPECT_EQ(read.Info, edited.Info);
    // Model 3 settings carry no out1.fir object.
    EXPECT_FALSE(SettingsToJson(DefaultSettings(Model(3))).contains("out1") &&
                 SettingsToJson(DefaultSettings(Model(3)))["out1"].contains("fir"));
}

TEST(SettingsJson, RefusesWhatItCannotTakeAndChangesNothing) {
    const SettingsJson good = SettingsToJson(Edited());
    const struct {
        const char* Change;  // a JSON merge patch
        const char* Says;
    } cases[] = {
        {R"({"version": 2})", "newer"},
        {R"({"version": "1"})", "no version"},
        {R"({"format": "other"})", "not a settings file"},
        {R"({"model": 99})", "no known model"},
        {R"({"model": 3})", "for the 2X4"},
        {R"({"in1": {"peq1": {"frq": 100}}})", "in1.peq1.frq"},
        {R"({"in3": {"gain": 0}})", "in3.gain"},
        {R"({"in1": {"gain": 13}})", "in1.gain"},
        {R"({"in1": {"gain": "loud"}})", "in1.gain"},
        {R"({"in1": {"mute": 3}})", "in1.mute"},
        {R"({"out1": {"hpf": {"type": "XX_12"}}})", "out1.hpf.type"},
        {R"({"out1": {"fir": {"taps": [1, "a"]}}})", "out1.fir.taps"},
        {R"({"location": "this text is far too long"})", "location"},
    };
    // Each case merges a patch into a valid file, so only the patched value is wrong. The error
    // must name the problem, mostly by the parameter's path, and settings must stay as they were
    // even though the rest of the file is valid. A string version counts as no version, and a
    // model 3 file is refused on a model 19 target.
    for (const auto& c : cases) {
        SettingsJson file = good;
        file.merge_patch(SettingsJson::parse(c.Change));
        ProcessorSettings settings = DefaultSettings(Model(19));
        const ProcessorSettings before = settings;
        std::string error;
        EXPECT_FALSE(ApplySettingsJson(file, settings, error)) << c.Change;
        EXPECT_NE(error.find(c.Says), std::string::npos) << c.Change << ": " << error;
        EXPECT_EQ(settings.Image, before.Image) << c.Change;
        EXPECT_EQ(settings.Info, before.Info) << c.Change;
    }
}

TEST(SettingsJson, APartialFileChangesOnlyWhatItNames) {
    ProcessorSettings settings = Edited();
    const ProcessorSettings before = settings;
    std::string error;
    // Only format, version and model are needed. Keys left out keep their current values rather
    // than going back to defaults, so the edited peq gain and the whole info block survive.
    ASSERT_TRUE(ApplySettingsJson(SettingsJson::parse(R"({"format": "kestrel-settings", "version": 1, "model": 19,
                                                          "out1": {"gain": -2}})"),
                                  settings, error))
        << error;
    EXPECT_EQ(ValueText(*FindSetting("out1.gain"), settings.Image), "-2");
    EXPECT_EQ(ValueText(*FindSetting("in2.peq4.gain"), settings.Image), "-4.5");
    EXPECT_EQ(settings.Info, before.Info);
}

TEST_F(SettingsFile, WritesWholeFilesWithoutFollowingALinkAtTheTemporaryName) {
    const fs::path path = m_folder / "hall.json";
    const fs::path target = m_folder / "elsewhere";
    std::ofstream(target) << "keep";
    // A symlink sits at the temporary name hall.json.tmp. Writing must not follow it into
    // elsewhere, and no .tmp may remain afterwards.
    fs::create_symlink(target, path.string() + ".tmp");
    std::string error;
    ASSERT_TRUE(WriteSettingsFile(path.string(), Edited(), error)) << error;
    std::ifstream kept(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));

    ProcessorSettings read;
    // ReadSettingsFile sets the model from the file, so a default-constructed ProcessorSettings is
    // enough to read into.
    ASSERT_TRUE(ReadSettingsFile(path.string(), read, error)) << error;
    EXPECT_EQ(read.Model->Code, 19);
    EXPECT_EQ(read.Image, Edited().Image);

    // A file cut off inside an object is refused with an error saying there is no JSON. A missing
    // file is refused as well.
    std::ofstream(path) << "{\"format\": \"kestrel-settings\", \"version\": 1, \"model\": 19, \"in1\": {";
    EXPECT_FALSE(ReadSettingsFile(path.string(), read, error));
    EXPECT_NE(error.find("no JSON"), std::string::npos) << error;
    EXPECT_FALSE(ReadSettingsFile((m_folder / "missing.json").string(), read, error));
}

}  // namespace
