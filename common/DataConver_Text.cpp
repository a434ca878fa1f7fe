#include "DataConver_Text.h"

#include "platform/Gbk.h"

#include <cstring>
#include <string_view>
#include <utility>

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD
constexpr unsigned char kDigitZero = 0x30;

// In UTF-8 every byte of a multibyte character is 0x80 or above, so trimming
// ASCII white space never cuts into a character.
std::string Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(kWhiteSpace);
    return text.substr(first, last - first + 1);
}

// Control characters (below 0x20, and 0x7F) shown as U+FFFD. Each is one whole
// character: UTF-8 uses only bytes of 0x80 and above inside a multibyte character.
std::string ShowControls(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) {
            shown += kReplacement;
        } else {
            shown += ch;
        }
    }
    return shown;
}

// Length of the longest run of whole characters at the start of `gbk` that fits
// into `width` bytes.
std::size_t FitLength(const std::string& gbk, std::size_t width) {
    std::size_t n = 0;
    while (n < gbk.size()) {
        const std::size_t charLength = platform::IsGbkLeadByte(static_cast<unsigned char>(gbk[n])) ? 2 : 1;
        if (n + charLength > width) {
            break;
        }
        n += charLength;
    }
    return n;
}

} // namespace

std::string Get_Fixed_String(const unsigned char* pField, int nWidth) {
    if (nWidth <= 0) {
        return {};
    }
    const auto* text = reinterpret_cast<const char*>(pField);
    return ShowControls(Trim(platform::GbkToUtf8({text, strnlen(text, static_cast<std::size_t>(nWidth))})));
}

void Set_Fixed_String(unsigned char* pField, int nWidth, std::string strText) {
    if (nWidth <= 0) {
        return;
    }
    const auto width = static_cast<std::size_t>(nWidth);
    const std::string gbk = platform::Utf8ToGbk(strText);
    const std::size_t n = FitLength(gbk, width);
    std::memcpy(pField, gbk.data(), n);
    std::memset(pField + n, ' ', width - n);
}

void Clear_Fixed_String(unsigned char* pField, int nWidth) {
    if (nWidth > 0) {
        std::memset(pField, ' ', static_cast<std::size_t>(nWidth));
    }
}

std::string Get_Digit_String(const unsigned char* pField, int nWidth) {
    if (nWidth <= 0) {
        return {};
    }
    std::string characters(pField, pField + nWidth);
    for (char& ch : characters) {
        ch = static_cast<char>(static_cast<unsigned char>(ch) + kDigitZero);
    }
    return Get_Fixed_String(reinterpret_cast<const unsigned char*>(characters.data()), nWidth);
}

void Set_Digit_String(unsigned char* pField, int nWidth, std::string strText) {
    Set_Fixed_String(pField, nWidth, std::move(strText));
}
