/*
 * Renders the settings table as a Markdown table, one line per table row rather than per channel
 * or band, so paths keep their "{c}" and "{b}" marks. Each line gives where the row lies (info
 * block or image, offset, channel and band steps), its stored type, its unit, its range and
 * default in shown units, and its meaning. The helpers turn raw stored values into shown text: a
 * choice's name, or a number scaled by the row's bias and decimals.
 */
#include "Settings_Doc.h"

#include "Settings_Values.h"

namespace {

// Indexed by SettingStorage's value, so the order has to follow the enum's; TypeText handles Text
// and Taps before it gets here.
const char* kStorageNames[] = {"u8", "u16 LE", "i16 LE", "u32 LE", "text", "taps"};

// A number is shown as (raw + bias) / 10^decimals, with the fraction's trailing zeros dropped:
// card.level's raw 750 with bias -600 and one decimal gives 150, shown "15"; a Q of 141 with two
// decimals gives "1.41"; 40 gives "0.4".
std::string Shown(const SettingRow& r, std::int64_t raw) {
    if (r.Form == SettingForm::Choice) {
        const std::int64_t index = raw - r.Min;
        return "`" + std::string(r.Choices[static_cast<std::size_t>(index)]) + "`";
    }
    std::int64_t scale = 1;
    for (int i = 0; i < r.Decimals; ++i) scale *= 10;
    const std::int64_t value = raw + r.Bias;
    std::string text = std::to_string(value / scale);
    if (value % scale != 0) {
        // Adding scale before turning the remainder into text keeps its leading zeros: 105 at two
        // decimals gives remainder 5, then "105", then "05", so the text is "1.05".
        std::string fraction = std::to_string(std::abs(value % scale) + scale).substr(1);
        while (fraction.back() == '0') fraction.pop_back();
        // Integer division truncates toward zero, so -5 at one decimal gives a whole part of "0"
        // with no sign; the sign is added here, giving "-0.5". For -15 the whole part is already
        // "-1".
        text = (value < 0 && value / scale == 0 ? "-" : "") + text + "." + fraction;
    }
    return text;
}

std::string TypeText(const SettingRow& r) {
    if (r.Storage == SettingStorage::Text) return "text, " + std::to_string(r.Size) + " bytes";
    if (r.Storage == SettingStorage::Taps) return "512 × f32 BE";
    return kStorageNames[static_cast<int>(r.Storage)];
}

std::string RangeText(const SettingRow& r) {
    switch (r.Form) {
    case SettingForm::Number: {
        // The raw range is added only when the shown values differ from the stored ones, that is
        // when there is a bias or decimals.
        const std::string raw = r.Bias != 0 || r.Decimals != 0
                                    ? " (raw " + std::to_string(r.Min) + " to " + std::to_string(r.Max) + ")"
                                    : "";
        return Shown(r, r.Min) + " to " + Shown(r, r.Max) + raw;
    }
    case SettingForm::Flag: return "0 or 1";
    case SettingForm::Choice: {
        std::string text;
        for (std::size_t i = 0; i < r.Choices.size(); ++i) {
            // Each choice is listed with the raw value that stores it, Min plus its index:
            // fir.type gives "1 `lowpass`, 2 `highpass`, …".
            text += (i ? ", " : "") + std::to_string(r.Min + static_cast<std::int32_t>(i)) + " `" +
                    std::string(r.Choices[i]) + "`";
        }
        return text;
    }
    case SettingForm::Text: return "GBK, space padded, no control characters";
    case SettingForm::Taps: return "finite numbers";
    }
    // Reached only with a Form value outside the listed cases.
    return {};
}

std::string DefaultText(const SettingRow& r) {
    switch (r.DefaultKind) {
    case SettingDefault::Value: return Shown(r, r.Defaults[0]);
    case SettingDefault::PerBand: {
        std::string text;
        // One default per band, in band order: the EQ frequencies give "31, 63, …, 16000 (by b)".
        for (std::size_t b = 0; b < r.Defaults.size(); ++b) text += (b ? ", " : "") + Shown(r, r.Defaults[b]);
        return text + " (by b)";
    }
    case SettingDefault::Diagonal: return "1 where b = c, else 0";
    case SettingDefault::InName: return "\"In A\" … \"In H\"";
    case SettingDefault::OutName: return "\"Out1\" … \"Out8\"";
    case SettingDefault::Empty: return "empty";
    case SettingDefault::Impulse: return "1, then 511 × 0";
    }
    return {};
}

std::string UnitText(const SettingRow& r) { return r.Unit.empty() ? "" : std::string(r.Unit); }

}  // namespace

std::string SettingsLayoutTable() {
    std::string table =
        "| Path | In | Offset | Step c | Step b | Type | Unit | Range | Default | Meaning |\n"
        "|---|---|---|---|---|---|---|---|---|---|\n";
    // Step c is left empty for rows with no channel stride, and Step b is shown only for rows with
    // more than one band.
    for (const SettingRow& r : SettingRows()) {
        table += "| `" + r.Path + "` | " + (r.Space == SettingSpace::Image ? "image" : "info") + " | " +
                 std::to_string(r.Offset) + " | " + (r.StrideC ? std::to_string(r.StrideC) : "") + " | " +
                 (r.CountB > 1 ? std::to_string(r.StrideB) : "") + " | " + TypeText(r) + " | " + UnitText(r) + " | " +
                 RangeText(r) + " | " + DefaultText(r) + " | " + std::string(r.Meaning) + " |\n";
    }
    return table;
}
