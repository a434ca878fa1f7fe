/*
 * Converts a channel's EQ to and from filter text. Parsing splits the text at newlines and hands
 * each line to a CPeq_Reader. The reader sorts the line into a heading, filter, preamp or
 * instruction, checks values against the ranges of the first input channel's matching parameters,
 * and collects what fits in a Peq_Import, noting each thing it leaves out. Apply_Peq_Import turns
 * those values into raw parameter numbers in the settings image. Writing reads the channel back
 * through Chain_Of and prints each band and crossover in the chosen form.
 */
#include "Peq_Text.h"

#include "Settings_Chain.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <map>

namespace {

constexpr int kButterworth12 = 1;  // "BW_12" in the crossover name table
constexpr double kButterworthQ = 0.7071;
constexpr double kShelfQ = 0.71;  // a shelf given without a Q

// Instructions of equaliser configurations that a channel's EQ has no place for.
constexpr std::array<std::string_view, 14> kOtherInstructions = {
    "channel", "device", "include", "copy",   "delay",  "graphiceq", "convolution",
    "eval",    "if",     "elseif",  "else",   "endif",  "stage",     "loudnesscorrection"};

// printf's formatting into a string (the C++ library here has no std::format).
[[gnu::format(printf, 1, 2)]] std::string Printed(const char* format, ...) {
    // Output longer than 255 characters is cut there by vsnprintf, which ends the buffer with a
    // zero.
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// None lines are skipped without a word. Other covers unknown kinds and kinds followed by extra
// words, and is listed as a problem.
enum class Kind { Peak, Low_Shelf, High_Shelf, High_Pass, Low_Pass, None, Other };

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string_view Trim(std::string_view text) {
    // Carriage returns are stripped along with spaces and tabs, so CRLF text reads like LF text.
    // An all-blank text gives an empty view.
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    // Runs of spaces and tabs count as one separator: "ON  PK\tFc" gives "ON", "PK" and "Fc". A
    // word with no separator after it ends at the text's end.
    for (std::size_t at = 0; (at = text.find_first_not_of(" \t", at)) != std::string_view::npos;) {
        const std::size_t end = std::min(text.find_first_of(" \t", at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

std::optional<double> Number(std::string_view word) {
    double value = 0;
    // The whole word must be the number. "63Hz" leaves "Hz" unread and is refused, as are inf and
    // nan, and from_chars takes no leading '+', so "+3" is refused too.
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

Kind Kind_Of(std::string_view word) {
    static const std::map<std::string, Kind> kKinds = {
        {"pk", Kind::Peak},        {"peq", Kind::Peak},        {"ls", Kind::Low_Shelf}, {"lsc", Kind::Low_Shelf},
        {"lsq", Kind::Low_Shelf},  {"hs", Kind::High_Shelf},   {"hsc", Kind::High_Shelf}, {"hsq", Kind::High_Shelf},
        {"hp", Kind::High_Pass},   {"hpq", Kind::High_Pass},   {"lp", Kind::Low_Pass},  {"lpq", Kind::Low_Pass},
        {"none", Kind::None}};
    // The lookup ignores case, so "pk", "PK" and "Pk" are all a peak. Any word not in the table
    // becomes Other.
    const auto found = kKinds.find(Lower(word));
    return found == kKinds.end() ? Kind::Other : found->second;
}

// The parts of one filter line after "Filter N:".
struct Filter_Line {
    bool On = true;
    Kind Type = Kind::Other;
    std::string Name;  // the kind as written, with any slope words after it
    std::optional<double> Fc, Gain, Q;
};

// The range of a channel's parameter (its first band), in its unit.
std::pair<double, double> Range_Of(const char* path) {
    // Raw limits plus Bias, divided by 10 to the power Decimals, give the range in the unit. For
    // example, a row with Decimals 1, Min 0, Max 720 and Bias -600 gives -60.0 to 12.0. The path
    // must name a setting.
    const SettingRow& row = *FindSetting(path)->Row;
    const double scale = std::pow(10.0, row.Decimals);
    return {(row.Min + row.Bias) / scale, (row.Max + row.Bias) / scale};
}

bool In_Range(double value, const char* path) {
    const auto [min, max] = Range_Of(path);
    // The 1e-9 slack lets a value exactly at a limit pass despite rounding in Range_Of's division.
    return value >= min - 1e-9 && value <= max + 1e-9;
}

// Q from a bandwidth in octaves.
double Q_Of_Octaves(double octaves) {
    // Q = sqrt(2^N) / (2^N - 1). One octave gives 1.414 / 1 = 1.414 and two octaves give 2 / 3 =
    // 0.667. N must be above zero, which the caller checks.
    const double ratio = std::pow(2.0, octaves);
    return std::sqrt(ratio) / (ratio - 1);
}

// Reads "ON PK Fc 63.0 Hz Gain -4.5 dB Q 4.00"; false, with the reason, when it
// cannot be read.
bool Read_Filter(std::string_view body, Filter_Line& line, std::string& error) {
    const std::vector<std::string_view> words = Words(body);
    std::size_t at = 0;
    if (at < words.size() && (Lower(words[at]) == "on" || Lower(words[at]) == "off")) line.On = Lower(words[at++]) == "on";
    if (at == words.size()) {
        error = "no filter kind";
        return false;
    }
    line.Type = Kind_Of(words[at]);
    line.Name = std::string(words[at++]);
    // Anything between the kind and its first value (a slope such as "12dB") makes another kind.
    const auto isKey = [](std::string_view word) {
        const std::string key = Lower(word);
        return key == "fc" || key == "gain" || key == "q" || key == "bw";
    };
    // Example: "LS 6dB Fc 100 Hz Gain 3 dB" makes Name "LS 6dB" and Type Other, so the line is
    // listed rather than taken as a shelf.
    for (; at < words.size() && !isKey(words[at]); ++at) {
        line.Name += " " + std::string(words[at]);
        line.Type = Kind::Other;
    }
    while (at < words.size()) {
        const std::string key = Lower(words[at++]);
        // A bandwidth may be written "BW Oct 1.0"; the "Oct" word is skipped so the number comes
        // next.
        if (key == "bw" && at < words.size() && Lower(words[at]) == "oct") ++at;
        if (at == words.size()) {
            error = "\"" + key + "\" has no value";
            return false;
        }
        const std::optional<double> value = Number(words[at++]);
        if (!value) {
            error = "\"" + std::string(words[at - 1]) + "\" is no number";
            return false;
        }
        if (key == "fc") line.Fc = value;
        else if (key == "gain") line.Gain = value;
        else if (key == "q") line.Q = value;
        else if (key == "bw" && *value > 0) line.Q = Q_Of_Octaves(*value);
        else {
            error = "\"" + key + "\" is no filter value";
            return false;
        }
        // The unit after a value, when written.
        if (at < words.size() && (Lower(words[at]) == "hz" || Lower(words[at]) == "db")) ++at;
    }
    return true;
}

class CPeq_Reader {
public:
    explicit CPeq_Reader(Peq_Import& result) : m_result(result) {}

    // One line of the text; false, with the reason, when it is a filter line that cannot be read.
    bool Line(int number, std::string_view text, std::string& error) {
        text = Trim(text);
        if (text.empty() || text.front() == '#') return true;
        const std::size_t colon = text.find(':');
        // head is the lowercased text before the first colon, or empty when the line has no colon.
        // A colon-less line such as "Filter Settings file" is therefore never a filter, preamp or
        // instruction.
        const std::string head = Lower(Trim(text.substr(0, colon == std::string_view::npos ? 0 : colon)));
        m_strWhere = "line " + std::to_string(number) + " \"" + std::string(text) + "\"";
        if (colon != std::string_view::npos && Is_Filter_Head(head)) {
            m_bSeenFilter = true;
            Filter_Line line;
            // One unreadable filter line refuses the whole text, with the line's number and text
            // in front of the reason.
            if (!Read_Filter(text.substr(colon + 1), line, error)) {
                error = m_strWhere + ": " + error;
                return false;
            }
            return Take(line, error);
        }
        if (head == "preamp") return Preamp(text.substr(colon + 1), error);
        // An instruction is recognised only with its colon, as in "Delay: 2 ms". It is listed
        // whether or not a filter came before.
        if (colon != std::string_view::npos && std::ranges::find(kOtherInstructions, head) != kOtherInstructions.end()) {
            Problem("a channel's EQ has no place for this; left out");
        } else if (m_bSeenFilter) {
            Problem("not understood; left out");
        }
        // Text before the first filter is a heading (a title, a date, notes).
        return true;
    }

private:
    static bool Is_Filter_Head(const std::string& head) {
        // Only digits may follow "filter", with blanks at the ends trimmed. "Filter 12" and a bare
        // "Filter" qualify; "Filters" and "Filter 1a" do not.
        if (!head.starts_with("filter")) return false;
        const std::string_view number = Trim(std::string_view(head).substr(6));
        return std::ranges::all_of(number, [](unsigned char c) { return std::isdigit(c); });
    }

    void Problem(const std::string& what) { m_result.Problems.push_back(m_strWhere + ": " + what); }

    bool Preamp(std::string_view body, std::string& error) {
        m_bSeenFilter = true;
        std::vector<std::string_view> words = Words(body);
        // Accepts "-6" or "-6 dB", with the unit in any case. A missing number or extra words
        // refuse the whole text.
        if (words.size() == 2 && Lower(words[1]) == "db") words.pop_back();
        const std::optional<double> gain = words.size() == 1 ? Number(words[0]) : std::nullopt;
        if (!gain) {
            error = m_strWhere + ": the preamp is no level in dB";
            return false;
        }
        // An out-of-range preamp is only listed. A later Preamp line replaces an earlier one.
        if (!In_Range(*gain, "in1.gain")) Problem("the channel's gain is -60 to +12 dB; left out");
        else m_result.Preamp = gain;
        return true;
    }

    bool Take(const Filter_Line& line, std::string& error) {
        switch (line.Type) {
        case Kind::None: return true;
        case Kind::Other: Problem("a " + line.Name + " filter cannot be represented; left out"); return true;
        case Kind::High_Pass: return Pass(line, m_result.High_Pass, "high-pass", error);
        case Kind::Low_Pass: return Pass(line, m_result.Low_Pass, "low-pass", error);
        default: return Band(line, error);
        }
    }

    bool Pass(const Filter_Line& line, std::optional<Xover_Filter>& slot, const char* what, std::string& error) {
        // A pass without Fc refuses the whole text, while each later misfit is only listed and
        // skipped.
        if (!line.Fc) {
            error = m_strWhere + ": the " + std::string(what) + " has no Fc";
            return false;
        }
        // The comma operator lists the problem and still returns true, so the line is skipped
        // without refusing the text. Only the first high-pass and the first low-pass are kept.
        if (slot) return Problem(std::string("the channel has one ") + what + "; left out"), true;
        if (line.Q && std::abs(*line.Q - kButterworthQ) > 0.005) {
            return Problem(Printed("a %s of Q %g cannot be represented (only 0.707); left out", what, *line.Q)), true;
        }
        // Both passes are checked against the input channel's high-pass frequency range.
        if (!In_Range(*line.Fc, "in1.hpf.freq")) return Problem("the frequency is outside 20 to 20000 Hz; left out"), true;
        slot = Xover_Filter{kButterworth12, *line.Fc, !line.On};
        return true;
    }

    bool Band(const Filter_Line& line, std::string& error) {
        const bool peak = line.Type == Kind::Peak;
        // Missing values refuse the whole text. A shelf without Q gets kShelfQ below.
        if (!line.Fc || !line.Gain || (peak && !line.Q)) {
            error = m_strWhere + (peak ? ": a peak needs Fc, Gain and Q" : ": a shelf needs Fc and Gain");
            return false;
        }
        const Peq_Band band{line.Type == Kind::Peak        ? Band_Type::Peak
                            : line.Type == Kind::Low_Shelf ? Band_Type::Low_Shelf
                                                           : Band_Type::High_Shelf,
                            *line.Fc, *line.Gain, line.Q.value_or(kShelfQ), !line.On};
        // The band count is checked before any range, so an eleventh band is reported for the
        // count even when its values are also out of range.
        if (m_result.Bands.size() == kEqBands) return Problem("the channel has only 10 EQ bands; left out"), true;
        if (!In_Range(band.Freq, "in1.peq1.freq")) return Problem("the frequency is outside 20 to 20000 Hz; left out"), true;
        if (!In_Range(band.Gain, "in1.peq1.gain")) return Problem("the gain is outside -20 to +20 dB; left out"), true;
        if (!In_Range(band.Q, "in1.peq1.q")) return Problem("the Q is outside 0.4 to 128; left out"), true;
        m_result.Bands.push_back(band);
        return true;
    }

    Peq_Import& m_result;
    std::string m_strWhere;
    bool m_bSeenFilter = false;
};

// Writes a value in its unit as the parameter's raw number, rounded to its step.
void Write_Value(ProcessorSettings& settings, const std::string& path, double value) {
    const Setting& s = *FindSetting(path);
    // raw = llround(value * 10^Decimals) - Bias, the inverse of Range_Of. With Decimals 1 and Bias
    // -600, -4.5 dB gives -45 + 600 = 555. A 63.04 Hz value at Decimals 1 is stored as 630, which
    // is 63.0 Hz.
    WriteRaw(s, settings.Image, std::llround(value * std::pow(10.0, s.Row->Decimals)) - s.Row->Bias);
}

void Write_Band(ProcessorSettings& settings, const std::string& key, const Peq_Band& band) {
    Write_Value(settings, key + "freq", band.Freq);
    Write_Value(settings, key + "gain", band.Gain);
    Write_Value(settings, key + "q", band.Q);
    WriteRaw(*FindSetting(key + "type"), settings.Image, static_cast<int>(band.Type));
    WriteRaw(*FindSetting(key + "bypass"), settings.Image, band.Bypass ? 1 : 0);
}

void Write_Pass(ProcessorSettings& settings, const std::string& key, const Xover_Filter& filter) {
    Write_Value(settings, key + "freq", filter.Freq);
    WriteRaw(*FindSetting(key + "type"), settings.Image, filter.Type);
    WriteRaw(*FindSetting(key + "bypass"), settings.Image, filter.Bypass ? 1 : 0);
}

std::string Band_Words(const Peq_Band& band, Peq_Text_Format format) {
    static constexpr const char* kKinds[] = {"PK", "LSC", "HSC"};
    // kKinds is indexed by the band type's number, giving PK, LSC and HSC in that order, so
    // shelves always come out in the LSC/HSC spelling.
    const char* kind = kKinds[static_cast<int>(band.Type)];
    if (format == Peq_Text_Format::Apo) {
        return Printed("%s %s Fc %g Hz Gain %.1f dB Q %.2f", band.Bypass ? "OFF" : "ON", kind, band.Freq, band.Gain,
                       band.Q);
    }
    // The rew form pads fields to fixed widths. %g drops trailing zeros, so 63 Hz prints as "63"
    // and 1000 Hz as "1000".
    return Printed("%-3s %-8s Fc %7g Hz  Gain %5.1f dB  Q %5.2f", band.Bypass ? "OFF" : "ON", kind, band.Freq,
                   band.Gain, band.Q);
}

// The crossover's words, or nothing (and a problem) when the form has none for it.
std::optional<std::string> Pass_Words(const Xover_Filter& filter, const char* kind, const char* what,
                                      std::vector<std::string>& problems) {
    // A bypassed crossover is written as OFF whatever its type. An active one is written only when
    // it is Butterworth 12, the type a plain HP or LP line stands for.
    if (filter.Type != kButterworth12 && !filter.Bypass) {
        problems.push_back(Printed("the %s %s has no form in filter text; left out", what, std::string(FilterNames[static_cast<std::size_t>(filter.Type)]).c_str()));
        return std::nullopt;
    }
    return Printed("%s %s Fc %g Hz", filter.Bypass ? "OFF" : "ON", kind, filter.Freq);
}

}  // namespace

bool Looks_Like_Peq_Text(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = Lower(Trim(text.substr(at, end - at)));
        // Only "preamp:" needs its colon. Any line starting with "filter", a heading like "Filter
        // Settings file" included, is enough.
        if (line.starts_with("filter") || line.starts_with("preamp:")) return true;
        at = end + 1;
    }
    return false;
}

bool Parse_Peq_Text(std::string_view text, Peq_Import& result, std::string& error) {
    if (text.find('\0') != std::string_view::npos || !Looks_Like_Peq_Text(text)) {
        error = "no filter text: there is no \"Filter\" or \"Preamp\" line";
        return false;
    }
    Peq_Import read;
    CPeq_Reader reader(read);
    int number = 1;
    // Lines are numbered from 1 for messages. A last line without a newline is still read, and a
    // text ending in '\n' adds no empty line.
    for (std::size_t at = 0; at < text.size(); ++number) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (!reader.Line(number, text.substr(at, end - at), error)) return false;
        at = end + 1;
    }
    // result is replaced only after every line has passed, so on failure the caller's Peq_Import,
    // problems included, stays as it was.
    result = std::move(read);
    return true;
}

void Apply_Peq_Import(const Peq_Import& import, ProcessorSettings& settings, ChannelDirection direction, int channel) {
    const std::string path = Channel_Path(direction, channel) + ".";
    // All kEqBands bands are rewritten: the import's bands in order from band 1, and the rest
    // reset.
    for (int b = 0; b < kEqBands; ++b) {
        const std::string key = path + "peq" + std::to_string(b + 1) + ".";
        if (b < static_cast<int>(import.Bands.size())) {
            Write_Band(settings, key, import.Bands[static_cast<std::size_t>(b)]);
        } else {
            // A flat band, off, at its usual frequency.
            for (const char* name : {"gain", "freq", "q", "type"}) ResetSetting(*FindSetting(key + name), settings.Image);
            WriteRaw(*FindSetting(key + "bypass"), settings.Image, 1);
        }
    }
    if (import.High_Pass) Write_Pass(settings, path + "hpf.", *import.High_Pass);
    if (import.Low_Pass) Write_Pass(settings, path + "lpf.", *import.Low_Pass);
    if (import.Preamp) Write_Value(settings, path + "gain", *import.Preamp);
}

std::string Peq_Text(const ProcessorSettings& settings, ChannelDirection direction, int channel,
                     Peq_Text_Format format, std::vector<std::string>& problems) {
    const Channel_Chain chain = Chain_Of(*settings.Model, settings.Image, direction, channel);
    std::vector<std::string> filters;
    for (const Peq_Band& band : chain.Bands) filters.push_back(Band_Words(band, format));
    for (const auto& [filter, kind, what] : {std::tuple(chain.High_Pass, "HP", "high-pass"),
                                             std::tuple(chain.Low_Pass, "LP", "low-pass")}) {
        if (auto words = Pass_Words(filter, kind, what, problems)) filters.push_back(*words);
    }
    std::string text;
    if (format == Peq_Text_Format::Apo) {
        text = Printed("Preamp: %.1f dB\n", chain.Gain);
    } else {
        // Neither the heading nor the Notes line has a filter head, so both are passed over when
        // this text is read back.
        text = "Filter Settings file\n\nNotes: " + Channel_Path(direction, channel) + "\n\n";
        // The rew form has no preamp line, so a non-zero gain is listed instead.
        if (chain.Gain != 0) problems.push_back(Printed("the gain of %.1f dB has no form in this text; left out", chain.Gain));
    }
    for (std::size_t i = 0; i < filters.size(); ++i) {
        // rew pads the number to two places ("Filter  1:"). The reader trims the number, so both
        // forms read back.
        text += format == Peq_Text_Format::Apo ? Printed("Filter %zu: %s\n", i + 1, filters[i].c_str())
                                               : Printed("Filter %2zu: %s\n", i + 1, filters[i].c_str());
    }
    return text;
}
