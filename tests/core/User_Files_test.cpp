// The files users keep by name: presets, PEQ sets and FIR data sets.
#include "Fir_Data.h"
#include "Settings_Helpers.h"
#include "Peq_Set.h"
#include "Preset_Json.h"
#include "Work_Folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// An 8x8 FIR processor with something changed in every kind of module.
ProcessorSettings Edited() {
    // Model 18 is the 8x8 FIR processor, and each Set below touches a different kind of module.
    ProcessorSettings settings = DefaultSettings(Model(18));
    Set(settings, "name", "Hall");
    Set(settings, "in1.name", "Vocal 人声");
    Set(settings, "in2.peq4.gain", "-4.5");
    Set(settings, "in8.gate.bypass", "0");
    Set(settings, "out3.lpf.type", "LR_48");
    Set(settings, "out3.link", "2");
    Set(settings, "out4.mix.in1.gain", "-12");
    Set(settings, "out2.fir.taps", "0.1,0.2,-0.3");
    Set(settings, "out2.fir.window", "hamming");
    Set(settings, "out8.limit.threshold", "-3");
    return settings;
}

using UserFiles = WorkFolderTest;

TEST(PresetText, SaveThenLoadGivesTheSameSettings) {
    const ProcessorSettings saved = Edited();
    Preset_Content read;
    std::string error;
    // The save time goes in as text and must come back unchanged, so the round trip checks both
    // the date and the settings.
    ASSERT_TRUE(Read_Preset(Preset_Text(saved, "2026-12-15T13:05:00Z"), read, error)) << error;
    EXPECT_EQ(read.Settings.Model, saved.Model);
    EXPECT_EQ(read.Settings.Image, saved.Image);
    EXPECT_EQ(read.Saved, "2026-12-15T13:05:00Z");
}

TEST(PresetText, RefusesNewerDamagedAndForeignFiles) {
    std::string text = Preset_Text(Edited(), "2026-12-15T13:05:00Z");
    const struct {
        std::string Text;
        const char* Message;
    } cases[] = {
        {std::string(text).replace(text.find("\"version\": 1"), 12, "\"version\": 2"), "version 2, newer"},
        {text.substr(0, text.size() / 2), "damaged"},
        {"{\"format\": \"kestrel-settings\", \"version\": 1, \"model\": 99}", "no known model"},
        {"{\"format\": \"kestrel-peq-set\", \"version\": 1}", "not a settings file"},
        {std::string(text).replace(text.find("\"gain\": -4.5"), 12, "\"gain\": 99"), "in2.peq4.gain"},
    };
    // Failures must leave the output untouched; that is checked through Saved, which keeps its
    // "kept" value.
    for (const auto& c : cases) {
        Preset_Content read;
        read.Saved = "kept";
        std::string error;
        EXPECT_FALSE(Read_Preset(c.Text, read, error));
        EXPECT_NE(error.find(c.Message), std::string::npos) << error;
        EXPECT_EQ(read.Saved, "kept");
    }
}

TEST(PresetText, AnOlderFileWithoutDateIsRead) {
    std::string error;
    Preset_Content read;
    // A file without a saved date is read with Saved left empty. Naming only in1.gain changes just
    // that value on model 3 defaults.
    ASSERT_TRUE(Read_Preset(R"({"format": "kestrel-settings", "version": 1, "model": 3,
                                "in1": {"gain": -2}})", read, error)) << error;
    EXPECT_EQ(read.Settings.Model, &Model(3));
    EXPECT_EQ(Get(read.Settings, "in1.gain"), "-2");
    EXPECT_EQ(read.Saved, "");
}

TEST(PresetModels, OtherModelTakesTheChannelsBothHave) {
    const ProcessorSettings preset = Edited();  // 8x8 FIR
    // Dropped parts are whole channels the target lacks (in3, out5) or only the FIR of a channel
    // it keeps. A target with at least as much drops nothing.
    EXPECT_EQ(Preset_Dropped(Model(18), Model(3)),  // 2x4
              (std::vector<std::string>{"in3", "in4", "in5", "in6", "in7", "in8", "out1.fir", "out2.fir", "out3.fir",
                                        "out4.fir", "out5", "out6", "out7", "out8"}));
    EXPECT_TRUE(Preset_Dropped(Model(3), Model(18)).empty());
    EXPECT_TRUE(Preset_Dropped(Model(18), Model(18)).empty());

    ProcessorSettings target = DefaultSettings(Model(3));
    Set(target, "name", "Side fill");
    // Apply_Preset keeps the target's model and processor name, and copies shared parameters,
    // including channel names, links and mix routing.
    Apply_Preset(preset, target);
    EXPECT_EQ(target.Model, &Model(3));
    EXPECT_EQ(Get(target, "name"), "Side fill");  // the processor's own name stays
    EXPECT_EQ(Get(target, "in1.name"), "Vocal 人声");
    EXPECT_EQ(Get(target, "in2.peq4.gain"), "-4.5");
    EXPECT_EQ(Get(target, "out3.lpf.type"), "LR_48");
    EXPECT_EQ(Get(target, "out3.link"), "2");
    EXPECT_EQ(Get(target, "out4.mix.in1.gain"), "-12");
    // Nothing the 2x4 lacks is written into its image.
    EXPECT_EQ(Get(target, "out8.limit.threshold"), Get(DefaultSettings(Model(3)), "out8.limit.threshold"));
    EXPECT_EQ(Get(target, "out2.fir.window"), Get(DefaultSettings(Model(3)), "out2.fir.window"));
}

TEST_F(UserFiles, NamesStayInsideTheFolder) {
    const CNamed_Store store = Preset_Store();
    // Refused names: empty, dot-leading, either path separator, control characters, a colon, a
    // trailing dot and a leading space. The store refuses them too, and no file may appear outside
    // the folder.
    for (const char* bad : {"", "..", ".hidden", "a/b", "..\\up", "tab\there", "new\nline", "x:y", "trailing.", " lead"}) {
        EXPECT_FALSE(Is_Safe_File_Name(bad)) << bad;
        EXPECT_FALSE(store.Save(bad, "{}")) << bad;
    }
    EXPECT_TRUE(Is_Safe_File_Name("Hall 大厅 v2"));
    EXPECT_FALSE(fs::exists("b.json"));
    EXPECT_FALSE(fs::exists(fs::path("..") / "up.json"));
}

TEST_F(UserFiles, SaveRenameRemove) {
    const CNamed_Store store = Preset_Store();
    // Files are stored as <name>.json under kPresetFolder, and Names lists them sorted, not in
    // save order.
    ASSERT_TRUE(store.Save("Hall", "one"));
    ASSERT_TRUE(store.Save("Club", "two"));
    EXPECT_TRUE(fs::is_regular_file(fs::path(kPresetFolder) / "Hall.json"));
    EXPECT_EQ(store.Names(), (std::vector<std::string>{"Club", "Hall"}));

    // A rename onto an existing name fails and leaves both files as they were.
    EXPECT_FALSE(store.Rename("Hall", "Club"));  // never over another preset
    EXPECT_EQ(store.Read("Club"), "two");
    ASSERT_TRUE(store.Rename("Hall", "Arena"));
    EXPECT_EQ(store.Read("Arena"), "one");
    EXPECT_FALSE(store.Exists("Hall"));

    ASSERT_TRUE(store.Remove("Arena"));
    // Removing a name that no longer exists returns false.
    EXPECT_FALSE(store.Remove("Arena"));
    EXPECT_EQ(store.Names(), (std::vector<std::string>{"Club"}));
}

TEST_F(UserFiles, AFailedSaveKeepsTheOldFile) {
    const CNamed_Store store = Preset_Store();
    ASSERT_TRUE(store.Save("Hall", "old"));
    // With read and execute only, the old file stays readable but nothing new can be created, so
    // the save must fail and keep the old content. Permissions are restored before any check so
    // cleanup still works. Root ignores permissions, so the save checks run only for other users.
    fs::permissions(kPresetFolder, fs::perms::owner_read | fs::perms::owner_exec);
    const bool saved = store.Save("Hall", "new");
    fs::permissions(kPresetFolder, fs::perms::owner_all);
    if (geteuid() != 0) {
        EXPECT_FALSE(saved);
        EXPECT_EQ(store.Read("Hall"), "old");
    }
    EXPECT_EQ(store.Names(), (std::vector<std::string>{"Hall"}));  // no temporary file left
}

TEST(PeqSet, RoundTripOntoAnotherChannel) {
    ProcessorSettings source = Edited();
    // Turning on in2's high-pass and changing a band type gives the set more than defaults to
    // carry. It is read from input index 1 and applied to output index 4 of model 2.
    Set(source, "in2.hpf.bypass", "0");
    Set(source, "in2.hpf.freq", "80");
    Set(source, "in2.peq10.type", "highshelf");
    const std::string text = Peq_Set_Text(source, DirectionInput, 1);

    ProcessorSettings target = DefaultSettings(Model(2));
    Set(target, "out5.gain", "-7");
    std::string error;
    ASSERT_TRUE(Apply_Peq_Set(text, target, DirectionOutput, 4, error)) << error;
    for (const char* key : {"peq4.gain", "peq10.type", "hpf.bypass", "hpf.freq", "lpf.type"}) {
        EXPECT_EQ(Get(target, std::string("out5.") + key), Get(source, std::string("in2.") + key)) << key;
    }
    // Channel gain is outside a PEQ set, so out5 keeps its own -7.
    EXPECT_EQ(Get(target, "out5.gain"), "-7");  // not part of a PEQ set
}

TEST(PeqSet, RefusesAndChangesNothing) {
    const ProcessorSettings before = DefaultSettings(Model(2));
    const struct {
        const char* Text;
        const char* Message;
    } cases[] = {
        {R"({"format": "kestrel-peq-set", "version": 2})", "newer"},
        {R"({"format": "kestrel-peq-set", "version": 1, "peq1": {"gain": -3}, "gain": {"x": 1}})", "gain.x"},
        {R"({"format": "kestrel-peq-set", "version": 1, "peq1": {"gain": -3}, "peq2": {"gain": 40}})", "peq2.gain"},
        {R"({"format": "kestrel-peq-set", "version": 1, "comp": {"ratio": 2}})", "comp.ratio"},
        {R"({"format": "kestrel-settings", "version": 1})", "not a PEQ set"},
        {R"({"format": "kestrel-peq-set", "vers)", "damaged"},
    };
    // A set is checked whole: a valid peq1 is still not applied when a later key is bad, and
    // unknown keys and modules are refused by their path.
    for (const auto& c : cases) {
        ProcessorSettings settings = before;
        std::string error;
        EXPECT_FALSE(Apply_Peq_Set(c.Text, settings, DirectionInput, 0, error)) << c.Text;
        EXPECT_NE(error.find(c.Message), std::string::npos) << error;
        EXPECT_EQ(settings.Image, before.Image);
    }
}

TEST(FirData, DesignGoesToTheOutputWithItsRecord) {
    ProcessorSettings settings = DefaultSettings(Model(19));
    std::string error;
    const FirParamRecord lowPass{480, 1, 20, 2000, 2, 60};
    // Output index 1 gets a 480-tap design, and the record keeps its order and high frequency.
    ASSERT_TRUE(Design_Fir(settings, 1, lowPass, error)) << error;
    const FirParamRecord record = Fir_Record(settings, 1);
    EXPECT_EQ(record.Order, 480);
    EXPECT_EQ(record.HighFreq, 2000);
    const std::vector<double> taps = Fir_Taps(settings, 1);
    ASSERT_EQ(taps.size(), 480u);
    // A linear-phase design is symmetric, so the first and last taps are equal.
    EXPECT_FLOAT_EQ(taps[0], taps[479]);  // linear phase: symmetric
    EXPECT_EQ(Fir_Taps(settings, 0), std::vector<double>{1.0});  // the other output keeps its impulse

    ProcessorSettings refused = settings;
    // Orders 255 and 514 are refused, as are two records that change other fields. Each refusal
    // leaves the image as it was.
    for (const FirParamRecord& bad : {FirParamRecord{255, 1, 20, 2000, 2, 60}, FirParamRecord{514, 1, 20, 2000, 2, 60},
                                      FirParamRecord{300, 9, 20, 2000, 2, 60}, FirParamRecord{300, 1, 20, 2000, 12, 60}}) {
        EXPECT_FALSE(Design_Fir(refused, 1, bad, error));
        EXPECT_EQ(refused.Image, settings.Image);
    }
}

TEST(FirData, SetRoundTripAndShortTapsPadded) {
    ProcessorSettings source = DefaultSettings(Model(18));
    const std::vector<double> taps = {0.5, -0.25, 0.125};
    // Three taps read back as three, while the record reports order 256. The FIR data text carries
    // both onto output 0 of model 19.
    Set_Fir_Taps(source, 2, taps);
    EXPECT_EQ(Fir_Taps(source, 2), taps);
    EXPECT_EQ(Fir_Record(source, 2).Order, 256);

    ProcessorSettings target = DefaultSettings(Model(19));
    std::string error;
    ASSERT_TRUE(Apply_Fir_Data(Fir_Data_Text(source, 2), target, 0, error)) << error;
    EXPECT_EQ(Fir_Taps(target, 0), taps);
    EXPECT_EQ(Fir_Record(target, 0).Order, 256);

    const ProcessorSettings before = target;
    // Refused: version 3, an order of 100 in the design, an unknown design key, and no taps at
    // all. Each leaves the image unchanged.
    for (const char* bad : {R"({"format": "kestrel-fir", "version": 3, "taps": [1]})",
                            R"({"format": "kestrel-fir", "version": 1, "design": {"order": 100}, "taps": [1]})",
                            R"({"format": "kestrel-fir", "version": 1, "design": {"colour": 1}, "taps": [1]})",
                            R"({"format": "kestrel-fir", "version": 1})"}) {
        EXPECT_FALSE(Apply_Fir_Data(bad, target, 0, error)) << bad;
        EXPECT_EQ(target.Image, before.Image);
    }
}

}  // namespace
