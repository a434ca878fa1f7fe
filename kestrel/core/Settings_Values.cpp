/*
 * Converts parameter values between the processor's byte spaces and the forms that settings files
 * and the command line use. Text from the command line becomes the JSON a settings file would
 * hold, and the row's form then picks a checker that refuses wrong kinds or out-of-range values
 * before any byte is written. Reading goes the other way, through ValueToJson, and for text
 * through ValueText. Every access adds the parameter's offset to the span it is given, so callers
 * must pass the span that Space returns for the row's SettingSpace.
 */
#include "Settings_Values.h"

#include "DataConver.h"
#include "DataConver_Text.h"
#include "platform/Gbk.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// 10 to the given power; zero or negative decimals give 1.
std::int64_t Power10(int decimals) {
    std::int64_t p = 1;
    while (decimals-- > 0) p *= 10;
    return p;
}

// No bounds check: the offset must lie inside the span passed.
std::uint8_t* At(const Setting& s, std::span<std::uint8_t> space) { return space.data() + s.Offset; }
const std::uint8_t* At(const Setting& s, std::span<const std::uint8_t> space) { return space.data() + s.Offset; }

// Taps are read most-significant byte first, unlike the little-endian integers of ReadRaw; bytes
// 3F 80 00 00 give 1.0f.
float TapAt(const std::uint8_t* bytes, int tap) {
    const std::uint8_t* b = bytes + tap * kTapBytes;
    return std::bit_cast<float>(static_cast<std::uint32_t>(b[0] << 24 | b[1] << 16 | b[2] << 8 | b[3]));
}

// Writes the float's bits from the top byte down, the order TapAt reads.
void SetTap(std::uint8_t* bytes, int tap, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    std::uint8_t* b = bytes + tap * kTapBytes;
    for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(bits >> (24 - 8 * i));
}

// A number as JSON: whole numbers as integers, so they print without a fraction.
SettingsJson JsonNumber(double value) {
    // The 1e15 bound keeps the cast inside int64 and below the point where doubles skip whole
    // numbers; 250.0 becomes the integer 250, 2.5 stays a double.
    if (std::trunc(value) == value && std::abs(value) < 1e15) return static_cast<std::int64_t>(value);
    return value;
}

// The shortest decimal that reads back as the same single-precision number.
SettingsJson ShortestNumber(float value) {
    // to_chars of a float writes its shortest round-trip form, so parsing that into a double gives
    // 0.1 for 0.1f rather than 0.100000001490116.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double widened = 0;
    std::from_chars(text, end, widened);
    return JsonNumber(widened);
}

// Byte 0x00 is not counted, so zero padding inside a text field passes.
bool IsControl(unsigned char c) { return (c >= 0x01 && c < 0x20) || c == 0x7F; }

// The text's GBK bytes when they fit the field whole and hold no control characters.
bool GbkField(const Setting& s, const std::string& text, std::string& gbk, std::string& error) {
    // Characters GBK cannot hold do not come back unchanged, so a mismatch after the round trip
    // means text would be lost.
    gbk = platform::Utf8ToGbk(text);
    if (platform::GbkToUtf8(gbk) != text) {
        error = s.Path + ": the text has characters the processor cannot keep";
        return false;
    }
    // Text exactly as long as the field is allowed; shorter text is padded when written.
    if (gbk.size() > s.Size) {
        error = s.Path + ": the text is longer than " + std::to_string(s.Size) + " bytes";
        return false;
    }
    if (std::ranges::any_of(gbk, [](char c) { return IsControl(static_cast<unsigned char>(c)); })) {
        error = s.Path + ": the text has control characters";
        return false;
    }
    return true;
}

std::string RangeText(const Setting& s) {
    const SettingRow& r = *s.Row;
    // Turns a raw bound into the unit: Min -200 with Bias 0 and Decimals 1 shows as -20.
    const auto shown = [&](std::int32_t raw) {
        return JsonNumber(static_cast<double>(raw + r.Bias) / static_cast<double>(Power10(r.Decimals))).dump();
    };
    return shown(r.Min) + " to " + shown(r.Max);
}

bool NumberFromJson(const Setting& s, const SettingsJson& value, std::span<std::uint8_t> space, std::string& error) {
    const SettingRow& r = *s.Row;
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
        error = s.Path + ": a number is needed";
        return false;
    }
    // 1.25 with Decimals 1 scales to 12.5 and rounds away from zero to 13, then Bias is taken off;
    // the range is checked on the double, so huge inputs are refused before the cast to int64.
    const double raw = std::round(value.get<double>() * static_cast<double>(Power10(r.Decimals))) - r.Bias;
    if (raw < r.Min || raw > r.Max) {
        error = s.Path + ": " + value.dump() + " is outside " + RangeText(s) + (r.Unit.empty() ? "" : " ") +
                std::string(r.Unit);
        return false;
    }
    WriteRaw(s, space, static_cast<std::int64_t>(raw));
    return true;
}

bool FlagFromJson(const Setting& s, const SettingsJson& value, std::span<std::uint8_t> space, std::string& error) {
    // True, false and the integers 0 and 1 pass; a fractional number such as 1.0 read as a float
    // is refused.
    if (value.is_boolean()) {
        WriteRaw(s, space, value.get<bool>() ? 1 : 0);
        return true;
    }
    if (value.is_number_integer() && (value.get<std::int64_t>() == 0 || value.get<std::int64_t>() == 1)) {
        WriteRaw(s, space, value.get<std::int64_t>());
        return true;
    }
    error = s.Path + ": 0 or 1 is needed";
    return false;
}

bool ChoiceFromJson(const Setting& s, const SettingsJson& value, std::span<std::uint8_t> space, std::string& error) {
    const auto& choices = s.Row->Choices;
    // Non-string values and names that do not match exactly are refused.
    const auto found = value.is_string() ? std::ranges::find(choices, value.get<std::string>()) : choices.end();
    if (found == choices.end()) {
        error = s.Path + ": one of";
        for (std::string_view choice : choices) error += " " + std::string(choice);
        error += " is needed";
        return false;
    }
    // The stored raw value is Min plus the index, which ValueToJson undoes by subtracting Min.
    WriteRaw(s, space, s.Row->Min + (found - choices.begin()));
    return true;
}

bool TextFromJson(const Setting& s, const SettingsJson& value, std::span<std::uint8_t> space, std::string& error) {
    std::string gbk;
    if (!value.is_string()) {
        error = s.Path + ": a text is needed";
        return false;
    }
    if (!GbkField(s, value.get<std::string>(), gbk, error)) return false;
    // The whole field is filled with spaces first, so shorter text is space-padded.
    std::memset(At(s, space), ' ', s.Size);
    std::memcpy(At(s, space), gbk.data(), gbk.size());
    return true;
}

// Up to 512 finite numbers; the taps after them are zero.
bool TapsFromJson(const Setting& s, const SettingsJson& value, std::span<std::uint8_t> space, std::string& error) {
    if (!value.is_array() || value.size() > static_cast<std::size_t>(kTapCount)) {
        error = s.Path + ": a list of at most 512 numbers is needed";
        return false;
    }
    // Taps past the end of the list stay zero; an empty list gives all-zero taps.
    std::vector<float> taps(kTapCount, 0.0f);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const SettingsJson& tap = value[i];
        const double v = tap.is_number() ? tap.get<double>() : NAN;
        // The check runs after narrowing to float, so 1e39, which becomes infinity, is refused;
        // non-numbers become NaN and are refused too.
        if (!std::isfinite(static_cast<float>(v))) {
            error = s.Path + ": tap " + std::to_string(i) + " is no finite number";
            return false;
        }
        taps[i] = static_cast<float>(v);
    }
    // Bytes are written only after every tap has passed, so a failure leaves the field untouched.
    for (int i = 0; i < kTapCount; ++i) SetTap(At(s, space), i, taps[static_cast<std::size_t>(i)]);
    return true;
}

// A decimal number as a JSON number (whole numbers as integers); the text itself
// when it is none, which the value's check then refuses.
SettingsJson NumberOfText(std::string_view text) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // A partial parse such as "12dB", or empty text, comes back as a string, which NumberFromJson
    // refuses as not a number.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return text;
    return JsonNumber(v);
}

// One value of the command line as the settings file would hold it.
SettingsJson JsonOfText(const Setting& s, std::string_view text) {
    // Choice and Text values pass through as strings.
    switch (s.Row->Form) {
    case SettingForm::Number:
    case SettingForm::Flag: return NumberOfText(text);
    case SettingForm::Taps: {
        SettingsJson list = SettingsJson::array();
        // "1,0,0" gives [1,0,0]; a trailing comma adds no item, while "1,,2" gives an empty middle
        // item that becomes text and is refused as tap 1; empty text gives an empty list.
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find(',', start), text.size());
            list.push_back(NumberOfText(text.substr(start, end - start)));
            start = end + 1;
        }
        return list;
    }
    default: return text;
    }
}

}  // namespace

std::span<std::uint8_t> ProcessorSettings::Space(SettingSpace space) {
    // Any space other than Info selects the image.
    return space == SettingSpace::Info ? std::span<std::uint8_t>(Info) : std::span<std::uint8_t>(Image);
}

std::span<const std::uint8_t> ProcessorSettings::Space(SettingSpace space) const {
    return space == SettingSpace::Info ? std::span<const std::uint8_t>(Info) : std::span<const std::uint8_t>(Image);
}

ProcessorSettings DefaultSettings(const MachineModel& model) {
    ProcessorSettings settings;
    settings.Model = &model;
    // Info starts zeroed, so the identity bytes stay zero.
    settings.Info[kInfoModelOffset] = model.Code;
    for (const Setting& s : AllSettings()) ResetSetting(s, settings.Space(s.Row->Space));
    return settings;
}

void ResetSetting(const Setting& s, std::span<std::uint8_t> space) {
    const SettingRow& r = *s.Row;
    switch (r.DefaultKind) {
    case SettingDefault::Value: WriteRaw(s, space, r.Defaults[0]); break;
    // Needs B of at least 1 and Defaults holding an entry for every band.
    case SettingDefault::PerBand: WriteRaw(s, space, r.Defaults[static_cast<std::size_t>(s.B - 1)]); break;
    // A matrix crosspoint defaults to 1 only where input equals output, for example c = 2, b = 2.
    case SettingDefault::Diagonal: WriteRaw(s, space, s.B == s.C ? 1 : 0); break;
    case SettingDefault::InName:
    case SettingDefault::OutName: {
        const auto& names = r.DefaultKind == SettingDefault::InName ? InChannelNames : OutChannelNames;
        // Channel names are picked by C - 1, so C must be at least 1.
        Set_Fixed_String(At(s, space), s.Size, std::string(names[static_cast<std::size_t>(s.C - 1)]));
        break;
    }
    case SettingDefault::Empty: Clear_Fixed_String(At(s, space), s.Size); break;
    case SettingDefault::Impulse:
        // Zero bytes are 0.0f taps; only tap 0 is set to 1.0.
        std::memset(At(s, space), 0, s.Size);
        SetTap(At(s, space), 0, 1.0f);
        break;
    }
}

// Text and Taps have no raw number and read as 0.
std::int64_t ReadRaw(const Setting& s, std::span<const std::uint8_t> space) {
    const std::uint8_t* b = At(s, space);
    switch (s.Row->Storage) {
    case SettingStorage::U8: return b[0];
    case SettingStorage::U16: return b[0] | b[1] << 8;
    // The 16 bits are sign-extended: FF FF reads as -1.
    case SettingStorage::I16: return static_cast<std::int16_t>(b[0] | b[1] << 8);
    // b[3] is widened to uint32 first so that shifting it by 24 cannot overflow int.
    case SettingStorage::U32: return static_cast<std::int64_t>(b[0] | b[1] << 8 | b[2] << 16 | std::uint32_t{b[3]} << 24);
    default: return 0;
    }
}

void WriteRaw(const Setting& s, std::span<std::uint8_t> space, std::int64_t raw) {
    std::uint8_t* b = At(s, space);
    // Writes Size bytes, lowest first; negative values go in two's complement (-1 in two bytes is
    // FF FF), and bytes beyond Size are dropped.
    for (std::size_t i = 0; i < s.Size; ++i) b[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(raw) >> (8 * i));
}

bool IsValidValue(const Setting& s, std::span<const std::uint8_t> space) {
    const std::uint8_t* b = At(s, space);
    switch (s.Row->Storage) {
    // The whole field is checked, padding included.
    case SettingStorage::Text: return std::none_of(b, b + s.Size, IsControl);
    case SettingStorage::Taps:
        for (int i = 0; i < kTapCount; ++i) {
            if (!std::isfinite(TapAt(b, i))) return false;
        }
        return true;
    default: {
        const std::int64_t raw = ReadRaw(s, space);
        return raw >= s.Row->Min && raw <= s.Row->Max;
    }
    }
}

SettingsJson ValueToJson(const Setting& s, std::span<const std::uint8_t> space) {
    const SettingRow& r = *s.Row;
    switch (r.Form) {
    case SettingForm::Number: {
        // Raw 125 with Decimals 1 gives 12.5; raw 120 divides evenly and gives the integer 12.
        const std::int64_t shown = ReadRaw(s, space) + r.Bias;
        if (shown % Power10(r.Decimals) == 0) return shown / Power10(r.Decimals);
        return static_cast<double>(shown) / static_cast<double>(Power10(r.Decimals));
    }
    // Any nonzero byte value shows as 1.
    case SettingForm::Flag: return ReadRaw(s, space) != 0 ? 1 : 0;
    case SettingForm::Choice: {
        const std::int64_t index = ReadRaw(s, space) - r.Min;
        // A stored value outside the choices shows as its raw number, which ChoiceFromJson refuses
        // if it is read back.
        if (index < 0 || index >= static_cast<std::int64_t>(r.Choices.size())) return ReadRaw(s, space);
        return r.Choices[static_cast<std::size_t>(index)];
    }
    case SettingForm::Text: return Get_Fixed_String(At(s, space), s.Size);
    case SettingForm::Taps: {
        SettingsJson taps = SettingsJson::array();
        for (int i = 0; i < kTapCount; ++i) taps.push_back(ShortestNumber(TapAt(At(s, space), i)));
        return taps;
    }
    }
    // Reached only when Form holds a value outside the enum.
    return nullptr;
}

bool ValueFromJson(const Setting& s, const SettingsJson& value, std::span<std::uint8_t> space, std::string& error) {
    switch (s.Row->Form) {
    case SettingForm::Number: return NumberFromJson(s, value, space, error);
    case SettingForm::Flag: return FlagFromJson(s, value, space, error);
    case SettingForm::Choice: return ChoiceFromJson(s, value, space, error);
    case SettingForm::Text: return TextFromJson(s, value, space, error);
    case SettingForm::Taps: return TapsFromJson(s, value, space, error);
    }
    return false;
}

std::string ValueText(const Setting& s, std::span<const std::uint8_t> space) {
    const SettingsJson value = ValueToJson(s, space);
    // Strings come out unquoted; taps are joined by commas without spaces, the form JsonOfText
    // splits again.
    if (value.is_string()) return value.get<std::string>();
    if (!value.is_array()) return value.dump();
    std::string text;
    for (const SettingsJson& tap : value) text += (text.empty() ? "" : ",") + tap.dump();
    return text;
}

bool ValueFromText(const Setting& s, std::string_view text, std::span<std::uint8_t> space, std::string& error) {
    return ValueFromJson(s, JsonOfText(s, text), space, error);
}

std::string DeviceIdText(std::span<const std::uint8_t, kInfoDeviceIdSize> id) {
    // Each byte gives two digits, high nibble first.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t byte : id) {
        text += kHex[byte >> 4];
        text += kHex[byte & 0x0F];
    }
    return text;
}
