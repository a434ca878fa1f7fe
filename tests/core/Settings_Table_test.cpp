// The settings table against the image it describes, and values by path.
#include "Settings_Chain.h"
#include "Settings_Helpers.h"
#include "Settings_Values.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

TEST(SettingsTable, CoversEveryByteOfTheImageOnceAndFitsTheInfoBlock) {
    std::size_t next = 0;
    // AllSettings is walked in order. Each image setting must start where the previous one ended,
    // and SettingAt on its last byte must find it; a 2-byte setting at 0 means the next must start
    // at 2. Gaps, overlaps and out-of-order rows all fail this way. Info settings only need to fit
    // inside the info block.
    for (const Setting& s : AllSettings()) {
        if (s.Row->Space == SettingSpace::Info) {
            EXPECT_LE(s.Offset + s.Size, kInfoBlockSize) << s.Path;
            continue;
        }
        EXPECT_EQ(s.Offset, next) << s.Path << " leaves a gap or overlaps";
        EXPECT_EQ(SettingAt(s.Offset + s.Size - 1), &s) << s.Path;
        next = s.Offset + s.Size;
    }
    // The last image setting ends exactly at kSettingsImageSize, and the byte just beyond maps to
    // no setting.
    EXPECT_EQ(next, kSettingsImageSize);
    EXPECT_EQ(SettingAt(kSettingsImageSize), nullptr);
}

TEST(SettingsTable, PathsNameTheBytesOfTheImage) {
    // Paths count from 1 while the struct arrays count from 0: in3.peq10.freq is
    // Inputs[2].Core.Eq[9]. location and card.level are given as plain offsets.
    const struct {
        const char* Path;
        std::size_t Offset;
    } cases[] = {
        {"in1.gain", offsetof(SettingsImage, Channels.Inputs[0].Core.Gain)},
        {"in3.peq10.freq", offsetof(SettingsImage, Channels.Inputs[2].Core.Eq[9].Frequency)},
        {"in8.deq4.bypass", offsetof(SettingsImage, Channels.Inputs[7].DynamicEq[3].Bypass)},
        {"in2.link", offsetof(SettingsImage, Channels.InputLinks[1])},
        {"out5.limit.release", offsetof(SettingsImage, Channels.Outputs[4].Limit.Release)},
        {"out2.hpf.type", offsetof(SettingsImage, Channels.Outputs[1].Core.HighPass.Type)},
        {"out2.mix.in3.gain", offsetof(SettingsImage, Matrix[1][2].Gain)},
        {"out8.name", offsetof(SettingsImage, OutputNames[7])},
        {"out4.fir.window", offsetof(SettingsImage, FirParams[3].Window)},
        {"in4.eq.bypass", offsetof(SettingsImage, InputEqBypass[3])},
        {"out8.eq.bypass", offsetof(SettingsImage, OutputEqBypass[7])},
        {"out1.fir.taps", offsetof(SettingsImage, FirTaps[0])},
        {"location", 41},
        {"card.level", 66},
    };
    for (const auto& c : cases) {
        const Setting* s = FindSetting(c.Path);
        ASSERT_NE(s, nullptr) << c.Path;
        EXPECT_EQ(s->Offset, c.Offset) << c.Path;
    }
    // Refused paths: empty, incomplete or with an extra part; channel or band numbers out of
    // range, including 0; modules a direction lacks (no limit on inputs, no gate on outputs) and
    // FIR on inputs; and upper case, since matching is case-sensitive.
    for (const char* bad : {"", "in1", "in1.", "in9.gain", "in0.gain", "in1.peq11.freq", "in1.peq0.freq", "in1.limit.threshold",
                            "out1.gate.threshold", "out1.mix.in9.on", "in1.fir.taps", "in9.eq.bypass", "IN1.GAIN", "in1.gain.x"}) {
        EXPECT_EQ(FindSetting(bad), nullptr) << bad;
    }
}

TEST(SettingsTable, ModelsHaveTheirChannelsAndFirFilters) {
    const struct {
        unsigned Model;
        const char* Path;
        bool Has;
    } cases[] = {
        {3, "in2.gain", true},         {3, "in3.gain", false},         {3, "out4.mute", true},
        {3, "out5.mute", false},       {3, "out1.mix.in2.on", true},   {3, "out1.mix.in3.on", false},
        {3, "out1.fir.taps", false},   {19, "out4.fir.taps", true},    {19, "out5.fir.order", false},
        {15, "out1.gain", true},       {15, "out2.gain", false},       {15, "name", true},
    };
    // Model 3 has in1 and in2, out1 to out4 and no FIR. Model 19 has out4.fir but no out5.fir.
    // Model 15 has out1 but not out2, and it still has name.
    for (const auto& c : cases) EXPECT_EQ(HasSetting(*FindSetting(c.Path), Model(c.Model)), c.Has) << c.Model << " " << c.Path;
}

TEST(SettingsValues, DefaultsAreValidAndAsTheTableGivesThem) {
    const ProcessorSettings settings = DefaultSettings(Model(18));
    // Every setting in the table must hold a valid default on model 18, read from whichever space
    // its row names.
    for (const Setting& s : AllSettings()) EXPECT_TRUE(IsValidValue(s, settings.Space(s.Row->Space))) << s.Path;
    // By default out3 takes in3 but not in2. Input names use letters (In C for in3) while outputs
    // use numbers, and Q is shown to two decimals.
    const std::pair<const char*, const char*> cases[] = {
        {"in1.peq3.freq", "125"},   {"in2.peq1.q", "1.41"},       {"in1.gate.threshold", "-80"},
        {"in1.hpf.type", "BW_12"},  {"in1.hpf.bypass", "1"},      {"out3.lpf.freq", "20000"},
        {"out3.mix.in3.on", "1"},   {"out3.mix.in2.on", "0"},     {"in3.name", "In C"},
        {"out8.name", "Out8"},      {"card.level", "0"},          {"in4.deq2.freq", "500"},
        {"out1.fir.type", "passthrough"}, {"name", ""},
    };
    for (const auto& [path, shown] : cases) {
        const Setting& s = *FindSetting(path);
        EXPECT_EQ(ValueText(s, settings.Space(s.Row->Space)), shown) << path;
    }
    // Taps default to an impulse: 1 followed by zeros.
    EXPECT_EQ(ValueText(*FindSetting("out2.fir.taps"), settings.Image).substr(0, 6), "1,0,0,");
}

TEST(SettingsValues, TextIsCheckedAndShownInTheUnitItWasSetIn) {
    const struct {
        const char* Path;
        const char* Text;
        const char* Shown;  // nullptr: refused
    } cases[] = {
        {"in1.gain", "-3.5", "-3.5"},          {"in1.gain", "12", "12"},             {"in1.gain", "12.1", nullptr},
        {"in1.gain", "-60", "-60"},            {"in1.gain", "abc", nullptr},         {"in1.gain", "", nullptr},
        {"in1.gain", "nan", nullptr},          {"in1.peq1.q", "1.414", "1.41"},      {"in1.peq1.type", "lowshelf", "lowshelf"},
        {"in1.peq1.type", "notch", nullptr},   {"out2.lpf.type", "LR_24", "LR_24"},  {"in1.mute", "1", "1"},
        {"in1.mute", "2", nullptr},            {"in1.mute", "0.5", nullptr},         {"in1.delay", "1000", "1000"},
        {"in1.delay", "1000.01", nullptr},     {"in1.delay", "12.34", "12.34"},      {"card.level", "-60", "-60"},
        {"card.level", "15.5", nullptr},       {"name", "Hall 大厅", "Hall 大厅"},   {"name", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
        {"name", "ABCDEFGHIJKLMNOPQRSTU", nullptr}, {"name", "a\tb", nullptr},       {"in1.name", "Kick \xF0\x9F\x8E\xB5", nullptr},
    };
    // Each case starts from fresh defaults. A refusal must name the path in its error and leave
    // both spaces unchanged.
    for (const auto& c : cases) {
        ProcessorSettings settings = DefaultSettings(Model(18));
        const Setting& s = *FindSetting(c.Path);
        const ProcessorSettings before = settings;
        std::string error;
        const bool set = ValueFromText(s, c.Text, settings.Space(s.Row->Space), error);
        EXPECT_EQ(set, c.Shown != nullptr) << c.Path << " " << c.Text << ": " << error;
        if (c.Shown) {
            EXPECT_EQ(ValueText(s, settings.Space(s.Row->Space)), c.Shown) << c.Path;
        } else {
            // For example, a gain of 12.1 is refused with an error containing in1.gain, while 12
            // and -60 are accepted, so both limits are inclusive.
            EXPECT_NE(error.find(c.Path), std::string::npos) << error;
            EXPECT_EQ(settings.Image, before.Image) << c.Path << " changed on refusal";
            EXPECT_EQ(settings.Info, before.Info) << c.Path << " changed on refusal";
        }
    }
}

TEST(SettingsValues, TapsTakeUpTo512FiniteNumbersAndPadWithZeros) {
    ProcessorSettings settings = DefaultSettings(Model(18));
    const Setting& taps = *FindSetting("out1.fir.taps");
    std::string error;
    // 0.5 is 3F 00 00 00 and -0.25 is BE 80 00 00 in big-endian single precision, so the first
    // byte of each tap shows the byte order. The fourth tap, at +12, is zero padding.
    ASSERT_TRUE(ValueFromText(taps, "0.5,-0.25,0.1", settings.Image, error)) << error;
    EXPECT_EQ(ValueText(taps, settings.Image).substr(0, 14), "0.5,-0.25,0.1,");
    // The processor's byte form: big-endian single precision.
    EXPECT_EQ(settings.Image[taps.Offset], 0x3F);
    EXPECT_EQ(settings.Image[taps.Offset + 4], 0xBE);
    EXPECT_EQ(settings.Image[taps.Offset + 12], 0x00);
    // 1e39 is beyond single-precision range, and the empty item between two commas is not a
    // number.
    for (const char* bad : {"0.5,x", "1e39", "0.5,,1"}) EXPECT_FALSE(ValueFromText(taps, bad, settings.Image, error)) << bad;
    std::string many = "0";
    // "0" plus 512 times ",0" makes 513 taps, one more than the limit.
    for (int i = 0; i < 512; ++i) many += ",0";
    EXPECT_FALSE(ValueFromText(taps, many, settings.Image, error));
    // Refused lists leave the earlier taps exactly as they were.
    EXPECT_EQ(ValueText(taps, settings.Image).substr(0, 14), "0.5,-0.25,0.1,");
}

// The channel's EQ bypass turns every band off for the response, and leaves the
// bands' own settings and the other channels alone.
TEST(SettingsChain, EqBypassTurnsEveryBandOfItsChannelOff) {
    const MachineModel& model = *FindMachineModel(2);
    ProcessorSettings settings = DefaultSettings(model);
    // A raw value of 60 reads as 6.0 in the chain, so the gain is held in tenths.
    WriteRaw(*FindSetting("out3.peq2.gain"), settings.Image, 60);
    WriteRaw(*FindSetting("out3.eq.bypass"), settings.Image, 1);
    // Index 2 is out3. Its bypass marks every band bypassed but keeps each band's own gain, while
    // out2 (index 1) is unaffected.
    const Channel_Chain off = Chain_Of(model, settings.Image, DirectionOutput, 2);
    EXPECT_TRUE(std::ranges::all_of(off.Bands, [](const Peq_Band& band) { return band.Bypass; }));
    EXPECT_DOUBLE_EQ(off.Bands[1].Gain, 6.0);
    const Channel_Chain other = Chain_Of(model, settings.Image, DirectionOutput, 1);
    EXPECT_FALSE(std::ranges::any_of(other.Bands, [](const Peq_Band& band) { return band.Bypass; }));
    WriteRaw(*FindSetting("out3.eq.bypass"), settings.Image, 0);
    // Clearing the bypass restores band 2's own setting, which is not bypassed.
    EXPECT_FALSE(Chain_Of(model, settings.Image, DirectionOutput, 2).Bands[1].Bypass);
}

}  // namespace
