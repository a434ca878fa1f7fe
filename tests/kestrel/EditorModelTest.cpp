// The shared record's place, the model table and the interface language.
#include "DataConver_Text.h"
#include "KestrelFixture.h"
#include "core/Settings_Values.h"

#include <cstring>

#include <cstddef>

namespace {

// Two separate instances are checked so the 16-byte offset of Data() is shown to hold for any
// object, not one. DeviceData must fit whole after those 16 bytes, and its fixed size pins the
// record's layout, so adding, resizing or reordering a field fails here.
TEST(EditorLayoutTest, DeviceDataLiesSixteenBytesIntoEveryInstance) {
    MyClass editors[2];
    for (MyClass& editor : editors) {
        const auto* start = reinterpret_cast<const std::uint8_t*>(&editor);
        EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(editor.Data()), start + 16);
    }
    // Only a lower bound: members after the record are allowed, but the record may not run past
    // the object's end.
    EXPECT_GE(sizeof(MyClass), 16 + sizeof(DeviceData));
    EXPECT_EQ(sizeof(DeviceData), 39492u);
    // The copy request carries whole addresses.
    EXPECT_EQ(sizeof(Public_CHannel_Copy_Data::SourceBlock), sizeof(void*));
    EXPECT_EQ(sizeof(Public_CHannel_Copy_Data::TargetBlock), sizeof(void*));
}

// A new editor starts as code 2, the 8-in, 8-out row of kModels, and offline. Names sit in fixed
// 16-byte fields that Get_Fixed_String trims.
TEST(EditorLayoutTest, NewEditorHoldsDefaultNamesAndTheEightByEightModel) {
    MyClass editor;
    const DeviceData& data = *editor.Data();
    EXPECT_EQ(editor.Get_Machine_Type(), 2);
    EXPECT_EQ(data.InputCount, 8);
    EXPECT_EQ(data.OutputCount, 8);
    EXPECT_EQ(data.Online, 0);
    EXPECT_EQ(Get_Fixed_String(data.InputNames[2], 16), "In C");
    EXPECT_EQ(Get_Fixed_String(data.OutputNames[7], 16), "Out8");
    // The raw read proves the padding is spaces, not NULs: "In A" followed by 12 spaces.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.InputNames[0]), 16), "In A            ");
}

// The whole image, matrix, names and FIR taps included, starts at the model's
// defaults, and again when the model is set; the manager's copy of the names follows.
TEST(EditorLayoutTest, NewEditorAndNewModelHoldTheWholeDefaultImage) {
    MyClass editor;
    // A fresh copy on each call, so each comparison sees the image as it is now, not a snapshot
    // from before the changes.
    const auto image = [&] { return std::vector<std::uint8_t>(editor.Data()->ChannelParams, editor.Data()->ChannelParams + kSettingsImageSize); };
    EXPECT_EQ(image(), DefaultSettings(*FindMachineModel(2)).Image);
    std::span<std::uint8_t> bytes(editor.Data()->ChannelParams, kSettingsImageSize);
    // Writes 1 into every byte each setting covers, found by its Offset and Size, so the model
    // change below has to rewrite a matrix gain, FIR taps, a name and a link, not just the channel
    // counts.
    for (const char* path : {"out3.mix.in5.gain", "out1.fir.taps", "in2.name", "in4.link"}) {
        const Setting& s = *FindSetting(path);
        std::fill_n(bytes.begin() + s.Offset, s.Size, std::uint8_t{1});
    }
    editor.SetMachine_Type(17);  // 4X8 FIR
    EXPECT_EQ(image(), DefaultSettings(*FindMachineModel(17)).Image);
    const auto& settings = *reinterpret_cast<const SettingsImage*>(editor.Data()->ChannelParams);
    EXPECT_EQ(0, std::memcmp(settings.InputNames, editor.Data()->InputNames, sizeof settings.InputNames));
    // The code is also kept in Info[8], the byte UpData_Machine_Type reads back.
    EXPECT_EQ(editor.Data()->Info[8], 17);
}

struct ModelCase {
    std::uint16_t code;
    int inputs;
    int outputs;
};

// Codes are not contiguous (10 to 14 are absent), and several codes give the same counts, e.g. 2
// and 18 both give 8 by 8.
constexpr ModelCase kModels[] = {{2, 8, 8},   {1, 4, 8},   {9, 4, 6},   {8, 4, 4},   {7, 3, 8},   {0, 3, 6},
                                 {6, 3, 4},   {5, 2, 8},   {4, 2, 6},   {3, 2, 4},   {15, 2, 1},  {18, 8, 8},
                                 {17, 4, 8},  {25, 4, 6},  {24, 4, 4},  {23, 3, 8},  {16, 3, 6},  {22, 3, 4},
                                 {21, 2, 8},  {20, 2, 6},  {19, 2, 4}};

// A fresh editor for each row, so one code's state cannot carry into the next; m.code is streamed
// to name a failing row.
TEST(EditorModelTest, EveryModelCodeSetsItsChannelCounts) {
    for (const ModelCase& m : kModels) {
        MyClass editor;
        editor.SetMachine_Type(m.code);
        EXPECT_EQ(editor.Get_Machine_Type(), m.code);
        EXPECT_EQ(editor.Data()->InputCount, m.inputs) << m.code;
        EXPECT_EQ(editor.Data()->OutputCount, m.outputs) << m.code;
    }
}

// From code 3 (2 in, 4 out), every code missing from kModels is refused and changes nothing. 258
// is 0x102, whose low byte is the listed code 2, so this also checks that codes are not cut to a
// byte.
TEST(EditorModelTest, UnknownCodesKeepTheModel) {
    MyClass editor;
    editor.SetMachine_Type(3);
    for (std::uint16_t code : {10, 14, 26, 255, 258, 0xFFFF}) {
        editor.SetMachine_Type(code);
        EXPECT_EQ(editor.Get_Machine_Type(), 3) << code;
        EXPECT_EQ(editor.Data()->InputCount, 2);
        EXPECT_EQ(editor.Data()->OutputCount, 4);
    }
}

// With Found set, UpData_Machine_Type takes the model from Info[8]. 24 gives 4 by 4, as in
// kModels.
TEST(EditorModelTest, FoundProcessorTellsItsModelInInfoByteEight) {
    MyClass editor;
    DeviceData& data = *editor.Data();
    data.Found = 1;
    data.Info[8] = 24;  // 4X4FIR
    editor.UpData_Machine_Type();
    EXPECT_EQ(editor.Get_Machine_Type(), 24);
    EXPECT_EQ(data.InputCount, 4);
    EXPECT_EQ(data.OutputCount, 4);

    // 200 is no listed code, so the update keeps 24, as SetMachine_Type does for unknown codes.
    data.Info[8] = 200;
    editor.UpData_Machine_Type();
    EXPECT_EQ(editor.Get_Machine_Type(), 24);
    EXPECT_EQ(data.InputCount, 4);
}

// nullptr leaves a variable unset. chinese is the value GetLanguage_Type must return.
struct LanguageCase {
    const char* all;
    const char* messages;
    const char* lang;
    int chinese;
};

// The first variable set among LC_ALL, LC_MESSAGES and LANG decides, and an empty one counts as
// unset. "C" in LC_ALL overrides a Chinese LANG, and an empty LC_ALL lets LC_MESSAGES decide. The
// language part must be exactly "zh", so "zha_XX" is not Chinese, and an empty LANG gives 0.
TEST(EditorLanguageTest, ChineseExactlyForZhLocalesInTheUsualOrder) {
    const LanguageCase cases[] = {
        {nullptr, nullptr, "zh_CN.UTF-8", 1}, {nullptr, nullptr, "zh_TW", 1},      {nullptr, nullptr, "zh", 1},
        {nullptr, nullptr, "en_US.UTF-8", 0}, {nullptr, nullptr, "C.UTF-8", 0},    {nullptr, nullptr, "zha_XX", 0},
        {"C", nullptr, "zh_CN.UTF-8", 0},     {"zh_CN.GBK", nullptr, "en_US", 1},  {"", "zh_SG", "en_US", 1},
        {nullptr, "en_GB", "zh_CN", 0},       {nullptr, nullptr, "", 0},
    };
    for (const LanguageCase& c : cases) {
        // A new environment for each case, with all three variables set from the row.
        CEnvironment env;
        env.Set("LC_ALL", c.all);
        env.Set("LC_MESSAGES", c.messages);
        env.Set("LANG", c.lang);
        // "-" stands in for nullptr because streaming a null char pointer is undefined behaviour.
        EXPECT_EQ(MyClass::GetLanguage_Type(), c.chinese)
            << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " " << c.lang;
    }
}

}  // namespace
