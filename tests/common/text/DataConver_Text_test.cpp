#include "DataConver_Text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <iterator>
#include <ostream>
#include <random>
#include <string>

namespace {

// A field of `width` bytes inside a larger buffer whose other bytes are a guard
// pattern, so a write past the field shows.
class FieldBuffer {
public:
    static constexpr unsigned char kGuard = 0xAA;

    explicit FieldBuffer(const std::string& bytes = {}) {
        m_bytes.fill(kGuard);
        std::memcpy(m_bytes.data(), bytes.data(), bytes.size());
    }
    unsigned char* Field() { return m_bytes.data(); }
    std::string Bytes(std::size_t n) const { return {reinterpret_cast<const char*>(m_bytes.data()), n}; }
    bool GuardIntactFrom(std::size_t offset) const {
        for (std::size_t i = offset; i < m_bytes.size(); ++i) {
            if (m_bytes[i] != kGuard) {
                return false;
            }
        }
        return true;
    }

private:
    std::array<unsigned char, 48> m_bytes{};
};

std::string Read(const std::string& field) {
    return Get_Fixed_String(reinterpret_cast<const unsigned char*>(field.data()),
                            static_cast<int>(field.size()));
}

struct ReadCase {
    const char* name;
    std::string field;
    std::string expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class GetFixedStringTest : public testing::TestWithParam<ReadCase> {};

TEST_P(GetFixedStringTest, ReadsField) {
    EXPECT_EQ(Read(GetParam().field), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, GetFixedStringTest,
    testing::Values(
        ReadCase{"AllSpaces", std::string(20, ' '), ""},
        ReadCase{"FirstByteNul", std::string("\0ABC", 4) + std::string(16, ' '), ""},
        ReadCase{"PaddedWord", "  ABCD" + std::string(10, ' '), "ABCD"},
        ReadCase{"InnerSpacesKeptTailAfterNulIgnored", std::string("AB  CD\0xyz", 10) + "junk", "AB  CD"},
        ReadCase{"FullFieldWithoutTerminator", std::string(20, 'Q'), std::string(20, 'Q')},
        ReadCase{"AllWhiteSpaceKindsTrimmed", "\t\n\v\f\r X Y \r\n\t" + std::string(4, ' '), "X Y"},
        ReadCase{"Chinese", "\xD6\xD0\xCE\xC4 \xD2\xF4\xCF\xEC" + std::string(11, ' '), "中文 音响"},
        ReadCase{"EuroSingleByte",
                 "\x80"
                 "5",
                 "€5"},
        ReadCase{"InvalidByte",
                 "\xFF"
                 "AB",
                 "\uFFFDAB"},
        ReadCase{"UnmappedPairIsOneCharacter",
                 "A\xAA\xA1"
                 "B",
                 "A\uFFFDB"},
        ReadCase{"LeadByteBeforeSpace", "\x81 X", "\uFFFD X"},
        ReadCase{"LeadByteCutByWidth", "AB\x81", "AB\uFFFD"},
        // Inside the text, control characters never reach a label raw.
        ReadCase{"InnerControlsShowAsReplacement", "Ha\rl\nl\tA\x1B\x7F" + std::string(10, ' '),
                 "Ha\uFFFDl\uFFFDl\uFFFDA\uFFFD\uFFFD"},
        ReadCase{"LeadByteBeforeControl", "\x81\x1B" "X", "\uFFFD\uFFFDX"},
        ReadCase{"ChineseBesideControl", "\xD6\xD0\x01\xCE\xC4", "中\uFFFD文"}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST(Get_Fixed_String, ReadsNoMoreThanWidth) {
    const std::string bytes = "ABCDEFGH";
    EXPECT_EQ(Get_Fixed_String(reinterpret_cast<const unsigned char*>(bytes.data()), 3), "ABC");
}

TEST(Get_Fixed_String, WidthZeroOrNegativeIsEmpty) {
    const std::string bytes = "ABC";
    EXPECT_EQ(Get_Fixed_String(reinterpret_cast<const unsigned char*>(bytes.data()), 0), "");
    EXPECT_EQ(Get_Fixed_String(reinterpret_cast<const unsigned char*>(bytes.data()), -5), "");
}

TEST(Set_Fixed_String, WritesTextThenSpacesWithoutTerminator) {
    FieldBuffer buffer;
    Set_Fixed_String(buffer.Field(), 20, "COM3");
    EXPECT_EQ(buffer.Bytes(20), "COM3" + std::string(16, ' '));
    EXPECT_TRUE(buffer.GuardIntactFrom(20));
}

TEST(Set_Fixed_String, WritesGbk) {
    FieldBuffer buffer;
    Set_Fixed_String(buffer.Field(), 8, "中文");
    EXPECT_EQ(buffer.Bytes(8), "\xD6\xD0\xCE\xC4    ");
}

struct CutCase {
    const char* name;
    int width;
    std::string text;
    std::string expectedBytes;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.name;
}

class SetFixedStringCutTest : public testing::TestWithParam<CutCase> {};

// A text longer than the field ends before the first character that does not
// fit whole; nothing lands at or after the width.
TEST_P(SetFixedStringCutTest, CutsAtCharacterBoundary) {
    const CutCase& c = GetParam();
    FieldBuffer buffer;
    Set_Fixed_String(buffer.Field(), c.width, c.text);
    EXPECT_EQ(buffer.Bytes(static_cast<std::size_t>(c.width)), c.expectedBytes);
    EXPECT_TRUE(buffer.GuardIntactFrom(static_cast<std::size_t>(c.width)));
}

INSTANTIATE_TEST_SUITE_P(Texts, SetFixedStringCutTest,
                         testing::Values(CutCase{"AsciiLongerThanField", 4, "ABCDEF", "ABCD"},
                                         CutCase{"ExactFit", 4, "中文", "\xD6\xD0\xCE\xC4"},
                                         CutCase{"StraddlingCharacterDropped", 5, "中文字",
                                                 "\xD6\xD0\xCE\xC4 "},
                                         CutCase{"StraddlingAfterAscii", 2, "A中", "A "},
                                         CutCase{"NoRoomForFirstCharacter", 1, "中", " "},
                                         CutCase{"UnmappableBecomesQuestionMark", 4, "A\U0001F600B", "A?B "},
                                         CutCase{"MalformedUtf8BecomesQuestionMark", 4, "A\xC3(B", "A?(B"}),
                         [](const testing::TestParamInfo<CutCase>& info) { return info.param.name; });

TEST(Set_Fixed_String, WidthZeroOrNegativeWritesNothing) {
    FieldBuffer buffer;
    Set_Fixed_String(buffer.Field(), 0, "ABC");
    Set_Fixed_String(buffer.Field(), -1, "ABC");
    Clear_Fixed_String(buffer.Field(), 0);
    Clear_Fixed_String(buffer.Field(), -1);
    EXPECT_TRUE(buffer.GuardIntactFrom(0));
}

TEST(Clear_Fixed_String, FillsWidthWithSpaces) {
    FieldBuffer buffer("XXXXXXXX");
    Clear_Fixed_String(buffer.Field(), 6);
    EXPECT_EQ(buffer.Bytes(6), std::string(6, ' '));
    EXPECT_TRUE(buffer.GuardIntactFrom(8));
    EXPECT_EQ(buffer.Bytes(8).substr(6), "XX");
}

// Random texts from a pool of one-, two- and unmappable characters, written into
// random widths: the field never overflows and never ends in half a character
// (which would read back as U+FFFD).
TEST(Set_Fixed_String, RandomTextsStayInsideTheFieldAndWhole) {
    const std::string pool[] = {"a", " ", "中", "文", "€", "\U0001F600", "\xFF"};
    std::mt19937 random(936);
    for (int i = 0; i < 2000; ++i) {
        std::string text;
        for (std::size_t n = random() % 16; n > 0; --n) {
            text += pool[random() % std::size(pool)];
        }
        const int width = static_cast<int>(random() % 22);
        FieldBuffer buffer;
        Set_Fixed_String(buffer.Field(), width, text);
        ASSERT_TRUE(buffer.GuardIntactFrom(static_cast<std::size_t>(width))) << text << " in " << width;
        EXPECT_EQ(Get_Fixed_String(buffer.Field(), width).find("\uFFFD"), std::string::npos) << text;
    }
}

class GetDigitStringTest : public testing::TestWithParam<ReadCase> {};

TEST_P(GetDigitStringTest, ReadsDigitValuesAsCharacters) {
    const std::string& field = GetParam().field;
    EXPECT_EQ(Get_Digit_String(reinterpret_cast<const unsigned char*>(field.data()), static_cast<int>(field.size())),
              GetParam().expected);
}

// A byte of 0xD0 turns into NUL and ends the text; 0xF0 turns into a space.
INSTANTIATE_TEST_SUITE_P(Fields, GetDigitStringTest,
                         testing::Values(ReadCase{"OneNineTwo", std::string("\x01\x09\x02", 3), "192"},
                                         ReadCase{"Zeros", std::string(4, '\0'), "0000"},
                                         ReadCase{"EndsAtWhatBecomesNul", std::string("\x01\xD0\x02", 3), "1"},
                                         ReadCase{"SpacesAroundTrimmed", std::string("\xF0\x05\xF0\x07\xF0", 5), "5 7"},
                                         ReadCase{"Empty", std::string(), ""}),
                         [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST(Set_Digit_String, StoresTheCharactersAsTheyAreThenSpaces) {
    FieldBuffer buffer;
    Set_Digit_String(buffer.Field(), 6, "192");
    EXPECT_EQ(buffer.Bytes(6), "192   ");
    EXPECT_TRUE(buffer.GuardIntactFrom(6));
    Set_Digit_String(buffer.Field(), 0, "1");
    Set_Digit_String(buffer.Field(), 2, "12345");
    EXPECT_EQ(buffer.Bytes(6), "12" "2   ");
}

TEST(FixedString, RoundTripsThroughField) {
    for (const std::string text : {"Hall", "主会场", "Stage 2 东", "音响控制室一二三四五", "a  b"}) {
        FieldBuffer buffer;
        Set_Fixed_String(buffer.Field(), 20, text);
        EXPECT_EQ(Get_Fixed_String(buffer.Field(), 20), text);
    }
}

} // namespace
