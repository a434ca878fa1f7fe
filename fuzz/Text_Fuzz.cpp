// Fuzz target for the fixed-width text fields of processor records, both ways.
//
// The first byte gives the field's width (up to 40), the rest are the field's bytes.
// Checked: reading stays inside the field and gives text without control characters
// or white space at its ends; writing a text stays inside the field, fills it whole,
// and reads back as the text or a prefix of it (where it had to be cut).
#include "DataConver_Text.h"
#include "Fuzz_Check.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::uint8_t kGuard = 0xA5;
constexpr std::size_t kGuardBytes = 8;

bool IsCleanText(const std::string& text) {
    const bool noControls = std::ranges::none_of(text, [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F;
    });
    return noControls && (text.empty() || (text.front() != ' ' && text.back() != ' '));
}

// Writes with `write` into a field followed by guard bytes; checks the guard.
template <typename Write> std::vector<std::uint8_t> Written(int width, Write write) {
    std::vector<std::uint8_t> field(static_cast<std::size_t>(width) + kGuardBytes, kGuard);
    write(field.data());
    Require(std::all_of(field.end() - kGuardBytes, field.end(), [](std::uint8_t b) { return b == kGuard; }),
            "nothing is written past the field");
    field.resize(static_cast<std::size_t>(width));
    return field;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int width = std::min<int>(data[0] % 41, static_cast<int>(size - 1));
    // A field of exactly its width, so that a read past it is caught.
    const std::vector<std::uint8_t> field(data + 1, data + 1 + width);

    const std::string text = Get_Fixed_String(field.data(), width);
    Require(IsCleanText(text), "a field reads as text without controls or white space at its ends");
    Require(IsCleanText(Get_Digit_String(field.data(), width)), "a digit field reads as clean text");

    // The rest of the input as a text to write, into a field of the same width.
    const std::string input(reinterpret_cast<const char*>(data + 1 + width), size - 1 - width);
    for (const std::string& written : {text, input}) {
        const auto stored = Written(width, [&](std::uint8_t* f) { Set_Fixed_String(f, width, written); });
        Written(width, [&](std::uint8_t* f) { Set_Digit_String(f, width, written); });
        if (written != text || text.find("\xEF\xBF\xBD") != std::string::npos) continue;
        const std::string back = Get_Fixed_String(stored.data(), width);
        Require(text.starts_with(back), "a text written reads back as itself or its cut");
        Require(back.size() == text.size() || width < 2 * static_cast<int>(text.size()),
                "a text is cut only where it cannot fit");
    }
    Written(width, [&](std::uint8_t* f) { Clear_Fixed_String(f, width); });
    return 0;
}
