/*
 * Loads FIR taps from WAV, text or raw float files, and reads, writes, designs, saves and restores
 * a FIR output's taps and design record in a settings image. Read_Taps picks a reader from the
 * given source or the file's content, then checks the count and the single-precision range before
 * giving taps back. The output's fir settings are found by path, and the image changes through
 * them. Design_Fir and Apply_Fir_Data work on a copy and assign it only on success, so a failure
 * leaves settings as they were. Fir_Data_Text and Apply_Fir_Data carry the design record and the
 * taps as JSON.
 */
#include "Fir_Data.h"

#include "DataConver.h"
#include "FirEngine.h"
#include "Settings_Chain.h"
#include "Settings_Json.h"

#include <sndfile.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// Set_Fir_Taps never stores an order below this: 100 taps store order 256, 300 taps store 300.
constexpr int kMinOrder = 256;

// A tap is kept in single precision: beyond its range it would become infinite.
bool Fits_Single(double value) {
    // A float's largest value is about 3.4e38, so a tap of 1e39 is refused though a double holds
    // it.
    return std::isfinite(value) && std::abs(value) <= std::numeric_limits<float>::max();
}

// Checks emptiness, then the count, then each value, and reports the first failure; tap positions
// in the message count from 1.
bool Check_Taps(const std::vector<double>& taps, std::string& error) {
    if (taps.empty()) {
        error = "the file holds no taps";
        return false;
    }
    if (taps.size() > static_cast<std::size_t>(kTapCount)) {
        error = "the file holds " + std::to_string(taps.size()) + " taps; a FIR filter takes at most 512";
        return false;
    }
    const auto bad = std::ranges::find_if_not(taps, Fits_Single);
    if (bad != taps.end()) {
        error = "tap " + std::to_string(bad - taps.begin() + 1) + " is not a finite single-precision number";
        return false;
    }
    return true;
}

// Numbers separated by line ends, commas, semicolons, spaces or tabs; lines
// starting with '#' are notes. Quillon writes one "%1.14e" number per CR LF line.
bool Read_Text_Taps(std::string_view text, std::vector<double>& taps, std::string& error) {
    constexpr std::string_view kSeparators = ",; \t\r\n";
    int line = 1;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        // A '#' starts a note only at the start of a line; elsewhere it begins a word and is
        // refused as no number.
        if (c == '#' && (at == 0 || text[at - 1] == '\n')) {
            // Stops on the note's '\n' without passing it, so the separator branch still counts
            // that line.
            at = std::min(text.find('\n', at), text.size());
            continue;
        }
        if (kSeparators.find(c) != std::string_view::npos) {
            // Only '\n' counts a line, so a CR LF end counts once.
            line += c == '\n';
            ++at;
            continue;
        }
        const std::size_t end = std::min(text.find_first_of(kSeparators, at), text.size());
        const std::string_view word = text.substr(at, end - at);
        double value = 0;
        // from_chars takes no leading '+', so one is skipped: "+1.5" reads as 1.5, while a lone
        // "+" leaves an empty range and is refused.
        const char* first = word.data() + (word.front() == '+' ? 1 : 0);
        const auto [stop, ec] = std::from_chars(first, word.data() + word.size(), value);
        // A word is refused when characters follow the number, as in "1.5x"; a number too large
        // for a double, such as 1e999, is kept as infinity so Check_Taps reports it by its
        // position.
        if (stop != word.data() + word.size() || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
            error = "line " + std::to_string(line) + ": \"" + std::string(word.substr(0, 40)) + "\" is not a number";
            return false;
        }
        taps.push_back(ec == std::errc::result_out_of_range ? std::numeric_limits<double>::infinity() : value);
        // Reading stops one tap past the limit, enough for Check_Taps to refuse the count without
        // parsing a long file to its end.
        if (taps.size() > static_cast<std::size_t>(kTapCount)) break;  // refused by the count
        at = end;
    }
    return true;
}

bool Read_Raw_Taps(std::span<const std::uint8_t> file, bool bigEndian, std::vector<double>& taps, std::string& error) {
    if (file.size() % 4 != 0) {
        error = "raw 32-bit floats come in 4 bytes each; the file has " + std::to_string(file.size()) + " bytes";
        return false;
    }
    // At most one float past the limit is read, again so the count check fails.
    for (std::size_t at = 0; at < file.size() && taps.size() <= static_cast<std::size_t>(kTapCount); at += 4) {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) {
            // Bytes are taken in file order for big-endian and from each group's last byte for
            // little-endian: little-endian bytes 00 00 80 3F build bits 0x3F800000, which is 1.0.
            const std::uint32_t byte = file[at + static_cast<std::size_t>(bigEndian ? i : 3 - i)];
            bits = bits << 8 | byte;
        }
        taps.push_back(std::bit_cast<float>(bits));
    }
    return true;
}

// libsndfile reads the WAV from memory through these.
struct Memory_File {
    std::span<const std::uint8_t> Bytes;
    // The read position, kept within 0..size by seek and read.
    sf_count_t At = 0;
};

SF_VIRTUAL_IO Memory_Io() {
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* user) { return static_cast<sf_count_t>(static_cast<Memory_File*>(user)->Bytes.size()); };
    io.seek = [](sf_count_t offset, int whence, void* user) {
        auto& file = *static_cast<Memory_File*>(user);
        const sf_count_t size = static_cast<sf_count_t>(file.Bytes.size());
        // Any whence other than SEEK_SET and SEEK_CUR counts from the end; a position past either
        // end is clamped, not refused.
        const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.At : size;
        file.At = std::clamp<sf_count_t>(base + offset, 0, size);
        return file.At;
    };
    io.read = [](void* buffer, sf_count_t count, void* user) {
        auto& file = *static_cast<Memory_File*>(user);
        // A read stops at the end of the bytes: with 10 bytes left, a request for 64 copies 10 and
        // returns 10, which libsndfile sees as a short read.
        const sf_count_t n = std::clamp<sf_count_t>(count, 0, static_cast<sf_count_t>(file.Bytes.size()) - file.At);
        std::memcpy(buffer, file.Bytes.data() + file.At, static_cast<std::size_t>(n));
        file.At += n;
        return n;
    };
    // Nothing can be written: the memory is only read.
    io.write = [](const void*, sf_count_t, void*) -> sf_count_t { return 0; };
    io.tell = [](void* user) { return static_cast<Memory_File*>(user)->At; };
    return io;
}

bool Read_Wav_Taps(std::span<const std::uint8_t> bytes, std::vector<double>& taps, std::string& error) {
    Memory_File file{bytes};
    SF_VIRTUAL_IO io = Memory_Io();
    SF_INFO info{};
    // sf_close runs on every return once the open succeeded; a failed open leaves a null pointer
    // and nothing to close.
    const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> sound(sf_open_virtual(&io, SFM_READ, &info, &file), sf_close);
    // libsndfile also opens other formats from memory; only WAV is taken.
    if (!sound || (info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_WAV) {
        error = "the WAV file is damaged or of a kind this program does not read";
        return false;
    }
    if (info.channels != 1) {
        error = "the WAV file has " + std::to_string(info.channels) + " channels; taps come in one";
        return false;
    }
    const int samples = info.format & SF_FORMAT_SUBMASK;
    if (samples != SF_FORMAT_PCM_16 && samples != SF_FORMAT_PCM_24 && samples != SF_FORMAT_PCM_32 &&
        samples != SF_FORMAT_FLOAT) {
        error = "the WAV file's samples are not 16, 24 or 32-bit integers or 32-bit floats";
        return false;
    }
    // The count is refused before any samples are allocated or read.
    if (info.frames > kTapCount) {
        error = "the file holds " + std::to_string(info.frames) + " taps; a FIR filter takes at most 512";
        return false;
    }
    // Integers are read as fractions of full scale; floats as they are.
    taps.resize(static_cast<std::size_t>(info.frames));
    // A file whose header promises more frames than it holds gives a short read.
    if (sf_readf_double(sound.get(), taps.data(), info.frames) != info.frames) {
        error = "the WAV file ends before its samples do";
        return false;
    }
    return true;
}

bool Is_Wav(std::span<const std::uint8_t> file) {
    // The chunk size in bytes 4 to 7 is not checked.
    return file.size() >= 12 && std::memcmp(file.data(), "RIFF", 4) == 0 && std::memcmp(file.data() + 8, "WAVE", 4) == 0;
}

const Setting& Fir_Setting(int output, const char* key) {
    // The path is the output's channel path followed by ".fir." and the key.
    return *FindSetting(Channel_Path(DirectionOutput, output) + ".fir." + key);
}

// The record's fields by their settings, in the record's order.
constexpr const char* kRecordKeys[] = {"order", "type", "low", "high", "window", "attenuation"};


}  // namespace

bool Read_Taps(std::span<const std::uint8_t> file, Tap_Source source, std::vector<double>& taps, std::string& error) {
    std::vector<double> read;
    bool ok = false;
    // With a byte order given, the file is always read as raw floats, even when it looks like WAV
    // or text.
    if (source != Tap_Source::By_Content) {
        ok = Read_Raw_Taps(file, source == Tap_Source::Raw_Big_Endian, read, error);
    } else if (Is_Wav(file)) {
        ok = Read_Wav_Taps(file, read, error);
    } else if (std::ranges::find(file, std::uint8_t{0}) != file.end()) {
        error = "the file is neither WAV nor text; raw floats need their byte order given";
    } else {
        ok = Read_Text_Taps({reinterpret_cast<const char*>(file.data()), file.size()}, read, error);
    }
    // Taps are read into a local vector, so the caller's taps change only when reading and every
    // check succeed.
    if (!ok || !Check_Taps(read, error)) return false;
    taps = std::move(read);
    return true;
}

bool Has_Fir(const MachineModel& model, int output) { return model.Fir && Has_Channel(model, DirectionOutput, output); }

void Set_Fir_Taps(ProcessorSettings& settings, int output, std::span<const double> taps) {
    std::vector<double> padded(taps.begin(), taps.end());
    // The stored coefficient block has a fixed length; zeros fill the part beyond the given taps.
    padded.resize(kFirCoefCount, 0.0);
    const Setting& s = Fir_Setting(output, "taps");
    CoefsToBytes(std::span(settings.Image).subspan(s.Offset).first<kFirCoefBytes>(),
                 std::span<const double, kFirCoefCount>(padded));
    WriteRaw(Fir_Setting(output, "order"), settings.Image, std::max<std::int64_t>(kMinOrder, std::ssize(taps)));
}

std::vector<double> Fir_Taps(const ProcessorSettings& settings, int output) {
    return Chain_Of(*settings.Model, settings.Image, DirectionOutput, output).Taps;
}

FirParamRecord Fir_Record(const ProcessorSettings& settings, int output) {
    FirParamRecord record{};
    // The record is copied byte for byte from the order setting's offset, which relies on its
    // fields lying in the image in FirParamRecord's layout.
    std::memcpy(&record, settings.Image.data() + Fir_Setting(output, "order").Offset, sizeof record);
    return record;
}

bool Design_Fir(ProcessorSettings& settings, int output, const FirParamRecord& record, std::string& error) {
    ProcessorSettings designed = settings;
    const std::int64_t values[] = {record.Order, record.Type, record.LowFreq, record.HighFreq, record.Window,
                                   record.Attenuation};
    for (std::size_t i = 0; i < std::size(kRecordKeys); ++i) {
        const Setting& s = Fir_Setting(output, kRecordKeys[i]);
        WriteRaw(s, designed.Image, values[i]);
        // Each value is written before it is checked, because IsValidValue reads it from the
        // image; a refused value stays only in the copy.
        if (!IsValidValue(s, designed.Image)) {
            error = s.Path + ": " + std::to_string(values[i]) + " is outside what a design takes";
            return false;
        }
    }
    // The order's range is checked first, so an odd order out of range reports the range.
    if (record.Order % 2 != 0) {
        error = "a design has an even number of taps";
        return false;
    }
    std::vector<double> taps(kMaxTaps, 0.0);
    DesignFir(record.Order, static_cast<FilterType>(record.Type), record.LowFreq, record.HighFreq, record.Window,
              record.Attenuation, taps.data(), kFilterRate);
    // Every value in the buffer must fit a float, including those past the design's order.
    if (!std::ranges::all_of(taps, Fits_Single)) {
        error = "the design gives taps that are not finite";
        return false;
    }
    const Setting& s = Fir_Setting(output, "taps");
    CoefsToBytes(std::span(designed.Image).subspan(s.Offset).first<kFirCoefBytes>(),
                 std::span<const double, kFirCoefCount>(taps));
    settings = std::move(designed);
    return true;
}

// Saved FIR data lives as .json files in kFirDataFolder.
CNamed_Store Fir_Data_Store() { return CNamed_Store(kFirDataFolder, ".json"); }

std::string Fir_Data_Text(const ProcessorSettings& settings, int output) {
    // The format and version fields let CheckFileFormat recognise the file when it is loaded.
    SettingsJson file = {{"format", kFirDataFormat}, {"version", kFirDataVersion}};
    for (const char* key : kRecordKeys) file["design"][key] = ValueToJson(Fir_Setting(output, key), settings.Image);
    file["taps"] = ValueToJson(Fir_Setting(output, "taps"), settings.Image);
    return file.dump(2) + "\n";
}

bool Apply_Fir_Data(std::string_view text, ProcessorSettings& settings, int output, std::string& error) {
    // Parsing with exceptions off makes bad text a discarded value instead of a throw.
    const SettingsJson file = SettingsJson::parse(text, nullptr, false);
    if (file.is_discarded()) {
        error = "the file is damaged: it is no JSON text";
        return false;
    }
    if (!CheckFileFormat(file, kFirDataFormat, kFirDataVersion, "FIR data file", error)) return false;
    // A file without a design reads as an empty object and loads its taps only, keeping the
    // current design values.
    const SettingsJson design = file.value("design", SettingsJson::object());
    if (!design.is_object() || !file.contains("taps")) {
        error = "the FIR data file has no taps";
        return false;
    }
    ProcessorSettings changed = settings;
    // Any subset of the record's keys may come, in any order; an unknown key is refused by name.
    for (const auto& [key, value] : design.items()) {
        if (std::ranges::find(kRecordKeys, key) == std::end(kRecordKeys)) {
            error = "design." + key + ": no such part of a design";
            return false;
        }
        if (!ValueFromJson(Fir_Setting(output, key.c_str()), value, changed.Image, error)) return false;
    }
    // The taps are written last; any failure before this returns with settings untouched.
    if (!ValueFromJson(Fir_Setting(output, "taps"), file["taps"], changed.Image, error)) return false;
    settings = std::move(changed);
    return true;
}
