#include "DataConver_Names.h"

#include "DataConver_Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

TEST(ParamNameTest, BothLanguagesWithTheDirectionEntryEmpty) {
    const struct {
        int index;
        int language;
        const char* expected;
    } cases[] = {
        {0, 1, "增益"}, {0, 0, "Gain"},     {7, 1, "压缩"},   {7, 0, "Compress"},  {8, 1, ""},
        {8, 0, ""},     {9, 1, "反馈抑制"}, {9, 0, "FB.EX"},  {10, 7, "动态均衡"}, {10, 0, "DEQ"},
        {-1, 1, ""},    {11, 0, ""},        {INT_MIN, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Get_Param_Name(c.index, c.language), c.expected) << c.index << " language " << c.language;
    }
}

TEST(FilterNameTest, ThreeFamiliesThenEmpty) {
    const struct {
        unsigned int index;
        const char* expected;
    } cases[] = {
        {0, "BW_6"},   {5, "BW_48"},  {6, "BL_6"}, {11, "BL_48"},
        {12, "LR_12"}, {15, "LR_48"}, {16, ""},    {UINT_MAX, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Get_Filter_Name(c.index), c.expected) << c.index;
    }
}

// Name fields as DeviceData holds them: every channel space padded, each named
// differently so that a title built from the wrong row shows.
class ModuleNameTest : public testing::Test {
protected:
    void SetUp() override {
        std::memset(m_names, 0, sizeof m_names);
        for (int c = 0; c < kChannelCount; ++c) {
            Set_Fixed_String(m_names[c], kChannelNameWidth, "Ch" + std::to_string(c));
        }
    }
    void Name(int nChannel, const std::string& strName) {
        Set_Fixed_String(m_names[nChannel], kChannelNameWidth, strName);
    }

    ChannelNameFields m_names;
};

TEST_F(ModuleNameTest, InputTitlesKeepPrefixSpacingAndDropTheNameWhereDue) {
    Name(2, "Vocal");
    const struct {
        int module;
        const char* chinese;
        const char* english;
    } cases[] = {
        {0, "输入 Vocal", "Input Vocal"},
        {1, "反馈抑制 Vocal", "FB.EX Vocal"},
        {2, "噪声门 Vocal", "NoiseGate Vocal"},
        {3, "压缩 Vocal", "Compressor Vocal"},
        {4, "均衡 Vocal", "PEQ&&Xover Vocal"},
        {5, "动态均衡  Vocal", "DEQ  Vocal"},
        {6, "延时 ", "Delay "},
        {7, "Vocal", "Vocal"},
        {8, "Vocal", "Vocal"}, // an output module
        {-1, "Vocal", "Vocal"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Get_In_Module_Name(2, c.module, m_names), c.chinese) << "module " << c.module;
        EXPECT_EQ(Get_In_Module_Name_En(2, c.module, m_names), c.english) << "module " << c.module;
    }
}

TEST_F(ModuleNameTest, OutputTitlesKeepPrefixSpacingAndDropTheNameWhereDue) {
    Name(7, "主音箱"); // stored as GBK, read back as UTF-8
    const struct {
        int module;
        const char* chinese;
        const char* english;
    } cases[] = {
        {8, "混音矩阵", "Matrix"},
        {9, "均衡 主音箱", "PEQ&&Xover 主音箱"},
        {10, "压缩 主音箱", "Comp 主音箱"},
        {11, "限幅器 主音箱", "Limit 主音箱"},
        {12, "延时 ", "Delay "},
        {13, "输出 主音箱", "Output 主音箱"},
        {7, "主音箱", "主音箱"},
        {0, "主音箱", "主音箱"}, // an input module
        {14, "主音箱", "主音箱"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Get_Out_Module_Name(7, c.module, m_names), c.chinese) << "module " << c.module;
        EXPECT_EQ(Get_Out_Module_Name_En(7, c.module, m_names), c.english) << "module " << c.module;
    }
}

TEST_F(ModuleNameTest, EmptyFieldGivesThePrefixAloneNotTheDefaultName) {
    Clear_Fixed_String(m_names[0], kChannelNameWidth);
    EXPECT_EQ(Get_In_Module_Name_En(0, 0, m_names), "Input ");
    EXPECT_EQ(Get_Out_Module_Name(0, 13, m_names), "输出 ");
    EXPECT_EQ(Get_In_Module_Name(0, 7, m_names), "");
}

TEST_F(ModuleNameTest, FullWidthNameIsTakenWhole) {
    Name(1, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(Get_In_Module_Name_En(1, 0, m_names), "Input ABCDEFGHIJKLMNOP");
    EXPECT_EQ(Get_In_Module_Name_En(2, 0, m_names), "Input Ch2");
}

using ModuleNameDeathTest = ModuleNameTest;

TEST_F(ModuleNameDeathTest, ChannelOutsideTheTableAssertsAndReadsNoField) {
    // Release builds have no assertion: the name is taken as empty, no byte outside
    // the fields is read (the sanitizer build would report one).
    EXPECT_DEBUG_DEATH(EXPECT_EQ(Get_In_Module_Name_En(8, 0, m_names), "Input "), "DataConver");
    EXPECT_DEBUG_DEATH(EXPECT_EQ(Get_Out_Module_Name(-1, 8, m_names), "混音矩阵"), "DataConver");
}

TEST(IpStringTest, BytesAreUnsignedAndInOrder) {
    const std::uint8_t local[4] = {10, 0, 0, 255};
    const std::uint8_t high[4] = {192, 168, 1, 200};
    EXPECT_EQ(Get_Ip_String(local), "10.0.0.255");
    EXPECT_EQ(Get_Ip_String(high), "192.168.1.200");
}

TEST(FirParamTextTest, OneLinePerFieldAfterTheChannel) {
    const FirParamRecord record{512, 2, 80, 16000, 10, 60};
    EXPECT_EQ(Get_Fir_Param_Text(record, 3),
              "输出通道号：3\n阶数512\n类型2\n下频率80\n上频率16000\n窗口函数10\n衰减60\n");
}

TEST(FirParamTextTest, FieldsAreUnsigned) {
    const FirParamRecord record{65535, 65535, 65535, 65535, 65535, 255};
    EXPECT_EQ(Get_Fir_Param_Text(record, 0),
              "输出通道号：0\n阶数65535\n类型65535\n下频率65535\n上频率65535\n窗口函数65535\n衰减255\n");
}

} // namespace
