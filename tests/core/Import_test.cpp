// Imports by content: filter text (both forms) onto a channel's EQ, and FIR taps
// from text, WAV and raw floats.
#include "Fir_Data.h"
#include "Settings_Helpers.h"
#include "Peq_Text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace {

// A measurement program's filter file, with its heading.
constexpr const char* kMeasured = R"(Filter Settings file

Room EQ V5.20
Dated: 12.03.2026 21:14:05

Notes:

Equaliser: Generic
Averages
Filter  1: ON  PK       Fc   63.0 Hz  Gain  -4.5 dB  Q  4.00
Filter  2: ON  PK       Fc   125 Hz  Gain   2.0 dB  Q  1.41
Filter  3: OFF PK       Fc   2500 Hz  Gain  -1.5 dB  Q  2.00
Filter  4: ON  None
Filter  5: ON  LS       Fc   80.0 Hz  Gain   3.0 dB
)";

// An equaliser configuration.
constexpr const char* kConfig = "# headphone correction\r\n"
                                "Preamp: -6 dB\r\n"
                                "Filter 1: ON PK Fc 1000 Hz Gain -3 dB Q 1.41\r\n"
                                "Filter 2: ON LSC Fc 105 Hz Gain 5.5 dB Q 0.71\r\n"
                                "Filter 3: ON HSC Fc 10000 Hz Gain -2 dB Q 0.7\r\n"
                                "Filter 4: ON HP Fc 30 Hz\r\n"
                                "Filter: ON LPQ Fc 18000 Hz Q 0.707\r\n"
                                "Filter 6: ON PK Fc 3000 Hz Gain 1 dB BW Oct 1\r\n";

TEST(PeqText, ReadsBothForms) {
    Peq_Import measured;
    std::string error;
    ASSERT_TRUE(Parse_Peq_Text(kMeasured, measured, error)) << error;
    // kMeasured has five filter lines, but Filter 4 (None) gives no band, so four remain. Bands[3]
    // is therefore the LS of Filter 5.
    ASSERT_EQ(measured.Bands.size(), 4u);
    EXPECT_EQ(measured.Bands[0].Freq, 63.0);
    EXPECT_EQ(measured.Bands[0].Gain, -4.5);
    EXPECT_EQ(measured.Bands[0].Q, 4.0);
    // An OFF filter is kept as a bypassed band rather than dropped.
    EXPECT_TRUE(measured.Bands[2].Bypass);
    EXPECT_EQ(measured.Bands[3].Type, Band_Type::Low_Shelf);
    // gtest streams the message only when the check fails, so Problems[0] is read only when the
    // list is not empty.
    EXPECT_TRUE(measured.Problems.empty()) << measured.Problems[0];
    // The measurement form carries no Preamp line, so the optional level stays unset.
    EXPECT_FALSE(measured.Preamp);

    Peq_Import config;
    ASSERT_TRUE(Parse_Peq_Text(kConfig, config, error)) << error;
    EXPECT_EQ(config.Preamp, -6.0);
    // Of the six filter lines, HP and LPQ become High_Pass and Low_Pass, leaving four bands. The
    // unnumbered "Filter:" line is still read.
    ASSERT_EQ(config.Bands.size(), 4u);
    EXPECT_EQ(config.Bands[2].Type, Band_Type::High_Shelf);
    // For a bandwidth of N octaves, Q is sqrt(2^N) / (2^N - 1); for N = 1 that is sqrt(2), about
    // 1.414.
    EXPECT_NEAR(config.Bands[3].Q, 1.414, 0.001);  // one octave
    ASSERT_TRUE(config.High_Pass && config.Low_Pass);
    EXPECT_EQ(config.High_Pass->Freq, 30);
    EXPECT_EQ(config.Low_Pass->Type, 1);  // BW_12
    EXPECT_FALSE(config.Low_Pass->Bypass);
    EXPECT_TRUE(config.Problems.empty()) << config.Problems[0];
}

TEST(PeqText, ListsWhatAChannelCannotTake) {
    std::string text = "Preamp: -80 dB\n";
    for (int i = 1; i <= 11; ++i) text += "Filter " + std::to_string(i) + ": ON PK Fc 1000 Hz Gain -1 dB Q 2\n";
    text += "Filter 12: ON NO Fc 50 Hz\n"
            "Filter 13: ON LS 12dB Fc 100 Hz Gain 2 dB\n"
            "Filter 14: ON HPQ Fc 40 Hz Q 2\n"
            "Filter 15: ON HP Fc 40 Hz\nFilter 16: ON HP Fc 60 Hz\n"
            "Channel: L\nDelay: 2 ms\n"
            "random words\n";
    Peq_Import read;
    std::string error;
    ASSERT_TRUE(Parse_Peq_Text(text, read, error)) << error;
    // Ten peaks are taken. The -80 dB preamp is outside -60 to +12 dB, so it is not taken.
    EXPECT_EQ(read.Bands.size(), 10u);
    EXPECT_FALSE(read.Preamp);
    // Problems come in line order, one for each refused line, and a refused line does not stop the
    // lines after it. Entries are fragments matched with find. Filter 15 becomes the high-pass, so
    // the second HP, on Filter 16, is the refused one.
    const char* expected[] = {"line 1 \"Preamp: -80 dB\": the channel's gain is -60 to +12 dB",
                              "line 12 \"Filter 11: ON PK Fc 1000 Hz Gain -1 dB Q 2\": the channel has only 10 EQ bands",
                              "line 13 \"Filter 12: ON NO Fc 50 Hz\": a NO filter cannot be represented",
                              "a LS 12dB filter cannot be represented",
                              "a high-pass of Q 2 cannot be represented",
                              "line 17 \"Filter 16: ON HP Fc 60 Hz\": the channel has one high-pass",
                              "line 18 \"Channel: L\": a channel's EQ has no place for this",
                              "\"Delay: 2 ms\": a channel's EQ has no place",
                              "\"random words\": not understood"};
    ASSERT_EQ(read.Problems.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_NE(read.Problems[i].find(expected[i]), std::string::npos) << read.Problems[i];
    }
}

TEST(PeqText, OutOfRangeValuesAreListed) {
    Peq_Import read;
    std::string error;
    // Each of the four lines has one value out of range. The parse still succeeds, but all four
    // lines are left out and each is listed.
    ASSERT_TRUE(Parse_Peq_Text("Filter 1: ON PK Fc 25000 Hz Gain 1 dB Q 1\n"
                               "Filter 2: ON PK Fc 100 Hz Gain -24 dB Q 1\n"
                               "Filter 3: ON PK Fc 100 Hz Gain 1 dB Q 0.1\n"
                               "Filter 4: ON LP Fc 10 Hz\n",
                               read, error));
    EXPECT_TRUE(read.Bands.empty());
    EXPECT_FALSE(read.Low_Pass);
    EXPECT_EQ(read.Problems.size(), 4u);
}

TEST(PeqText, RefusesUnreadableText) {
    const struct {
        const char* Text;
        const char* Message;
    } cases[] = {
        {"", "no filter text"},
        {"1.0\n0.5\n", "no filter text"},
        {"Filter 1: ON PK Fc 1k Hz Gain 1 dB Q 1\n", "line 1 \"Filter 1: ON PK Fc 1k Hz Gain 1 dB Q 1\": \"1k\" is no number"},
        {"Filter 1: ON PK Fc 100 Hz Gain 1 dB\n", "a peak needs Fc, Gain and Q"},
        {"Filter 1: ON LSC Gain 1 dB\n", "a shelf needs Fc and Gain"},
        {"Filter 1: ON HP\n", "the high-pass has no Fc"},
        {"Filter 1: ON\n", "no filter kind"},
        {"Filter 1: ON PK Fc 100 Hz Gain 1 dB Q 1 Slope 3\n", "\"slope\" is no filter value"},
        {"Filter 1: ON PK Fc 100 Hz Gain 1 dB Q\n", "\"q\" has no value"},
        {"Filter 1: ON PK Fc nan Hz Gain 1 dB Q 1\n", "\"nan\" is no number"},
        {"Preamp: loud\n", "the preamp is no level"},
    };
    for (const auto& c : cases) {
        Peq_Import read;
        // Preamp is preset to 1.0 so the loop can check that a refused text leaves the result
        // unchanged.
        read.Preamp = 1.0;
        std::string error;
        // These texts refuse the whole import. Empty text and bare numbers both count as no filter
        // text, and a value such as "1k" or "nan" is not taken as a number.
        EXPECT_FALSE(Parse_Peq_Text(c.Text, read, error)) << c.Text;
        EXPECT_NE(error.find(c.Message), std::string::npos) << error;
        EXPECT_EQ(read.Preamp, 1.0);  // nothing of a refused text is taken
    }
}

TEST(PeqText, ExportThenImportGivesTheSameBands) {
    ProcessorSettings source = DefaultSettings(Model(2));
    Peq_Import config;
    std::string error;
    ASSERT_TRUE(Parse_Peq_Text(kConfig, config, error)) << error;
    // Channel index 3 of the outputs is addressed by the paths "out4...". The preamp becomes the
    // channel gain, and an HP without Q becomes BW_12.
    Apply_Peq_Import(config, source, DirectionOutput, 3);
    EXPECT_EQ(Get(source, "out4.peq1.gain"), "-3");
    // peq5 lies beyond the four imported bands.
    EXPECT_EQ(Get(source, "out4.peq5.bypass"), "1");
    EXPECT_EQ(Get(source, "out4.hpf.type"), "BW_12");
    EXPECT_EQ(Get(source, "out4.gain"), "-6");

    // Each form is exported, parsed back and applied to in1. The text must carry every band,
    // high-pass and low-pass setting without change.
    for (Peq_Text_Format format : {Peq_Text_Format::Rew, Peq_Text_Format::Apo}) {
        std::vector<std::string> problems;
        const std::string text = Peq_Text(source, DirectionOutput, 3, format, problems);
        // The measurement form has no preamp; it says so.
        EXPECT_EQ(problems.size(), format == Peq_Text_Format::Rew ? 1u : 0u);
        Peq_Import back;
        ASSERT_TRUE(Parse_Peq_Text(text, back, error)) << error << "\n" << text;
        EXPECT_TRUE(back.Problems.empty()) << back.Problems[0];
        ProcessorSettings target = DefaultSettings(Model(2));
        Apply_Peq_Import(back, target, DirectionInput, 0);
        for (const Setting& s : AllSettings()) {
            // out4.gain is not compared, because the measurement form drops the preamp.
            if (!s.Path.starts_with("out4.peq") && !s.Path.starts_with("out4.hpf") && !s.Path.starts_with("out4.lpf")) continue;
            // substr(4) drops "out4", so "out4.peq1.gain" becomes "in1.peq1.gain".
            const std::string path = "in1" + s.Path.substr(4);
            EXPECT_EQ(Get(target, path), Get(source, s.Path)) << path << "\n" << text;
        }
    }
}

TEST(PeqText, CrossoversWithoutAFormAreListedOnExport) {
    ProcessorSettings settings = DefaultSettings(Model(2));
    std::string error;
    ASSERT_TRUE(ValueFromText(*FindSetting("in1.hpf.type"), "LR_24", settings.Image, error));
    ASSERT_TRUE(ValueFromText(*FindSetting("in1.hpf.bypass"), "0", settings.Image, error));
    std::vector<std::string> problems;
    // An active LR_24 high-pass has no form in the configuration text. It is listed as a problem,
    // and no HP line is written.
    const std::string text = Peq_Text(settings, DirectionInput, 0, Peq_Text_Format::Apo, problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("high-pass LR_24"), std::string::npos);
    EXPECT_EQ(text.find(" HP "), std::string::npos);
}

// Each character becomes one byte, unchanged.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// A WAV file: the RIFF header, a format chunk and the samples as given.
std::vector<std::uint8_t> Wav(int channels, int bits, int formatTag, const std::vector<std::uint8_t>& samples) {
    std::vector<std::uint8_t> file;
    // Writes the low `bytes` bytes of `value`, least significant first, as WAV's little-endian
    // fields need.
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    auto tag = [&](std::string_view text) {
        for (char c : text) file.push_back(static_cast<std::uint8_t>(c));
    };
    // Block size is the bytes per sample frame; for example, 1 channel at 16 bits gives 2.
    const std::uint32_t block = static_cast<std::uint32_t>(channels * bits / 8);
    tag("RIFF");
    // The RIFF size counts what follows it: "WAVE" (4), the fmt chunk (8 + 16) and the data header
    // (8), which is 36, plus the samples.
    put(static_cast<std::uint32_t>(36 + samples.size()), 4);
    tag("WAVE");
    tag("fmt ");
    // A 16-byte format chunk has no extension part.
    put(16, 4);
    // In the WAV format, tag 1 is integer PCM and 3 is IEEE float.
    put(static_cast<std::uint32_t>(formatTag), 2);
    put(static_cast<std::uint32_t>(channels), 2);
    put(48000, 4);
    // The byte rate is the 48000 Hz sample rate times the block size.
    put(48000 * block, 4);
    put(block, 2);
    put(static_cast<std::uint32_t>(bits), 2);
    tag("data");
    put(static_cast<std::uint32_t>(samples.size()), 4);
    for (std::uint8_t sample : samples) file.push_back(sample);
    return file;
}

// Cut(..., 20) keeps "RIFF", the size, "WAVE", "fmt " and the chunk length, ending the file just
// before the format fields.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> file, std::size_t size) {
    file.resize(size);
    return file;
}

// Each float's bit pattern is written high byte first for big-endian and low byte first otherwise.
std::vector<std::uint8_t> Floats(std::initializer_list<float> values, bool bigEndian) {
    std::vector<std::uint8_t> bytes;
    for (float v : values) {
        const auto bits = std::bit_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(bits >> (bigEndian ? 24 - 8 * i : 8 * i)));
    }
    return bytes;
}

// Text may use CRLF line ends, '#' note lines, a leading '+', commas, spaces or tabs. Raw floats
// are read only with an explicit byte order.
TEST(FirTaps, ReadsEveryForm) {
    const struct {
        const char* What;
        std::vector<std::uint8_t> File;
        Tap_Source Source;
        std::vector<double> Taps;
    } cases[] = {
        {"Quillon's file", Bytes("5.00000000000000e-001\r\n-2.50000000000000e-001\r\n0.00000000000000e+000\r\n"),
         Tap_Source::By_Content, {0.5, -0.25, 0}},
        {"one per line", Bytes("# measured\n0.5\n+0.25\n-1e-3\n"), Tap_Source::By_Content, {0.5, 0.25, -0.001}},
        {"commas", Bytes("0.5, 0.25,-0.125"), Tap_Source::By_Content, {0.5, 0.25, -0.125}},
        {"spaces and tabs", Bytes("0.5 0.25\t1"), Tap_Source::By_Content, {0.5, 0.25, 1}},
        {"WAV 16-bit", Wav(1, 16, 1, {0x00, 0x40, 0x00, 0xC0}), Tap_Source::By_Content, {0.5, -0.5}},
        {"WAV 24-bit", Wav(1, 24, 1, {0x00, 0x00, 0x40, 0x00, 0x00, 0xE0}), Tap_Source::By_Content, {0.5, -0.25}},
        {"WAV 32-bit", Wav(1, 32, 1, {0, 0, 0, 0x40, 0, 0, 0, 0x20}), Tap_Source::By_Content, {0.5, 0.25}},
        {"WAV float", Wav(1, 32, 3, Floats({0.75f, -1.5f}, false)), Tap_Source::By_Content, {0.75, -1.5}},
        {"raw little-endian", Floats({0.5f, -0.25f}, false), Tap_Source::Raw_Little_Endian, {0.5, -0.25}},
        {"raw big-endian", Floats({0.5f, -0.25f}, true), Tap_Source::Raw_Big_Endian, {0.5, -0.25}},
    };
    for (const auto& c : cases) {
        std::vector<double> taps;
        std::string error;
        // Each case must succeed and give exactly the listed taps, in order.
        ASSERT_TRUE(Read_Taps(c.File, c.Source, taps, error)) << c.What << ": " << error;
        EXPECT_EQ(taps, c.Taps) << c.What;
    }
}

TEST(FirTaps, RefusesWithAReason) {
    std::string many;
    for (int i = 0; i < 513; ++i) many += "0.001\n";
    // These are 513 raw floats, all zero, so only the count can cause the refusal.
    std::vector<std::uint8_t> manyFloats(513 * 4, 0);
    const struct {
        const char* What;
        std::vector<std::uint8_t> File;
        Tap_Source Source;
        // In these cases the read fails with a message naming the reason.
        const char* Message;
    } cases[] = {
        {"empty", {}, Tap_Source::By_Content, "holds no taps"},
        {"notes only", Bytes("# nothing\n\n"), Tap_Source::By_Content, "holds no taps"},
        {"513 taps", Bytes(many), Tap_Source::By_Content, "holds 513 taps"},
        {"513 raw", manyFloats, Tap_Source::Raw_Big_Endian, "holds 513 taps"},
        {"a word", Bytes("0.5\n0.25\nhello\n"), Tap_Source::By_Content, "line 3: \"hello\" is not a number"},
        {"not finite", Bytes("0.5\ninf\n"), Tap_Source::By_Content, "tap 2 is not a finite"},
        {"nan", Bytes("nan"), Tap_Source::By_Content, "tap 1 is not a finite"},
        {"beyond single", Bytes("1e39"), Tap_Source::By_Content, "tap 1 is not a finite"},
        {"beyond double", Bytes("1e999"), Tap_Source::By_Content, "tap 1 is not a finite"},
        {"raw uneven", {1, 2, 3, 4, 5}, Tap_Source::Raw_Little_Endian, "4 bytes each"},
        {"raw nan", Floats({0.5f, std::bit_cast<float>(0x7FC00000u)}, false), Tap_Source::Raw_Little_Endian,
         "tap 2 is not a finite"},
        {"binary without order", {0x00, 0x00, 0x80, 0x3F}, Tap_Source::By_Content, "byte order"},
        {"WAV stereo", Wav(2, 16, 1, {0, 0x40, 0, 0x40}), Tap_Source::By_Content, "2 channels"},
        {"WAV 8-bit", Wav(1, 8, 1, {0x80, 0xC0}), Tap_Source::By_Content, "not 16, 24 or 32-bit"},
        {"WAV cut short", Cut(Wav(1, 16, 1, {0, 0x40}), 20), Tap_Source::By_Content, "damaged"},
    };
    for (const auto& c : cases) {
        // Taps are preset to {7} so the check can confirm that a refused read leaves them
        // untouched.
        std::vector<double> taps = {7};
        std::string error;
        EXPECT_FALSE(Read_Taps(c.File, c.Source, taps, error)) << c.What;
        EXPECT_NE(error.find(c.Message), std::string::npos) << c.What << ": " << error;
        EXPECT_EQ(taps, std::vector<double>{7}) << c.What;
    }
}

}  // namespace
