/*
 * Builds the settings table: one row per parameter pattern, giving where its first instance lies
 * in the settings image or the info block, its channel and band steps, its storage, form, range,
 * unit and defaults. Image offsets come from offsetof on the packed image structs, so rows follow
 * their layout. The rows are built once in a fixed order (inputs, outputs with their matrix and
 * FIR rows, then device texts), then expanded into one Setting per channel and band with its own
 * path and offset, sorted by space and offset. Lookups go by path through a hash index, or by
 * image offset through a binary search over that sorted list.
 */
#include "Settings_Table.h"

#include "Settings_Image.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

// Choice lists; a choice is stored as the row's first value plus its index here.
constexpr std::string_view kEqTypes[] = {"peak", "lowshelf", "highshelf"};
constexpr std::string_view kFirTypes[] = {"lowpass", "highpass", "bandpass", "passthrough"};
constexpr std::string_view kFirWindows[] = {"rect",     "kaiser",          "sinc",    "hanning",
                                            "hamming",  "blackman",        "blackmanharris",
                                            "blackmannuttall", "nuttall", "kaiserbessel", "sine"};

// One default per EQ band, taken by band number: band 1 defaults to 31 Hz, band 10 to 16000 Hz.
constexpr std::int32_t kEqFrequencies[kEqBands] = {31, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
constexpr std::int32_t kDynamicEqFrequencies[kDynamicEqBands] = {100, 500, 2000, 8000};

// Defaults that a row takes as its one value.
constexpr std::int32_t kZero[] = {0};
constexpr std::int32_t kOne[] = {1};

// A one-element default for any constant, e.g. kValue<141>, which is a Q of 1.41 at two decimals.
template <std::int32_t V> constexpr std::int32_t kValue[] = {V};

// Where instance (c, b) of a row lies: Offset + (c - 1) * StrideC + (b - 1) * StrideB.
struct Place {
    // The offset of channel 1, band 1.
    std::size_t Offset;
    // Zero for rows with a single instance, such as the device's.
    std::size_t StrideC = 0;
    std::size_t StrideB = 0;
    // One: the row has no band number.
    std::uint8_t CountB = 1;
};

// The place of one member of a channel, of channel 1 and band 1.
#define IMAGE_AT(member) offsetof(SettingsImage, member)

// Bytes of a number.
std::uint16_t SizeOf(SettingStorage storage) {
    // Only the number storages (U8, U16, I16, U32) have sizes here; Text and Taps rows take their
    // size from their callers.
    static constexpr std::uint16_t kSizes[] = {1, 2, 2, 4};
    return kSizes[static_cast<int>(storage)];
}

struct RowBuilder {
    std::vector<SettingRow> Rows;
    // Prefix, Scope and Space are stamped on every row Add makes, so each Add… function sets them
    // before adding its rows, and the order of those calls matters.
    std::string Prefix;  // "in{c}." while adding a channel's rows
    SettingScope Scope = SettingScope::Device;
    SettingSpace Space = SettingSpace::Image;

    SettingRow& Add(std::string_view key, const Place& place, SettingStorage storage, std::uint16_t size,
                    SettingForm form, std::string_view meaning) {
        // Value-initialised, then given a single default of 0: flags and choices default to their
        // first value unless a default is passed.
        SettingRow row{};
        row.Path = Prefix + std::string(key);
        row.Space = Space;
        row.Scope = Scope;
        // Offsets and strides are narrowed to 16 bits; the image is 19328 bytes, so they fit.
        row.Offset = static_cast<std::uint16_t>(place.Offset);
        row.StrideC = static_cast<std::uint16_t>(place.StrideC);
        row.StrideB = static_cast<std::uint16_t>(place.StrideB);
        row.CountB = place.CountB;
        row.Storage = storage;
        row.Size = size;
        row.Form = form;
        row.DefaultKind = SettingDefault::Value;
        row.Defaults = kZero;
        row.Meaning = meaning;
        Rows.push_back(row);
        // The reference points into Rows and is invalidated by the next push_back, so fields such
        // as DefaultKind or Bias are set on it before another row is added.
        return Rows.back();
    }

    // A number: raw from min to max, shown as (raw + bias) / 10^decimals in the unit.
    SettingRow& Number(std::string_view key, const Place& place, SettingStorage storage, std::string_view unit,
                       int decimals, std::int32_t min, std::int32_t max, std::span<const std::int32_t> defaults,
                       std::string_view meaning) {
        SettingRow& row = Add(key, place, storage, SizeOf(storage), SettingForm::Number, meaning);
        row.Unit = unit;
        row.Decimals = static_cast<std::int8_t>(decimals);
        row.Min = min;
        row.Max = max;
        row.Defaults = defaults;
        // More than one default means one per band (EQ frequencies); a single default serves every
        // instance.
        row.DefaultKind = defaults.size() > 1 ? SettingDefault::PerBand : SettingDefault::Value;
        return row;
    }

    SettingRow& Flag(std::string_view key, const Place& place, std::span<const std::int32_t> defaults,
                     std::string_view meaning) {
        SettingRow& row = Add(key, place, SettingStorage::U8, 1, SettingForm::Flag, meaning);
        // Min stays 0 from the value-initialisation, so a flag ranges from 0 to 1.
        row.Max = 1;
        row.Defaults = defaults;
        return row;
    }

    // One of the choices, stored as first + its index.
    SettingRow& Choice(std::string_view key, const Place& place, std::span<const std::string_view> choices,
                       std::int32_t first, std::span<const std::int32_t> defaults, std::string_view meaning,
                       SettingStorage storage = SettingStorage::U8) {
        SettingRow& row = Add(key, place, storage, SizeOf(storage), SettingForm::Choice, meaning);
        row.Choices = choices;
        row.Min = first;
        // fir.type starts at 1 with four choices, so it ranges from 1 to 4 and its default 4 is
        // "passthrough"; fir.window starts at 1, so its default 2 is "kaiser".
        row.Max = first + static_cast<std::int32_t>(choices.size()) - 1;
        row.Defaults = defaults;
        return row;
    }

    SettingRow& Text(std::string_view key, const Place& place, std::uint16_t width, SettingDefault kind,
                     std::string_view meaning) {
        // A text row's Size is its width in bytes; its Min and Max stay 0.
        SettingRow& row = Add(key, place, SettingStorage::Text, width, SettingForm::Text, meaning);
        row.DefaultKind = kind;
        return row;
    }
};

// The band's place keeps the channel's stride and adds the band stride: peq3 of in2 lies one
// channel stride and two EqBand sizes past peq1 of in1.
Place Band(const Place& channel, std::size_t bandOffset, std::size_t bandStride, int bands) {
    return {channel.Offset + bandOffset, channel.StrideC, bandStride, static_cast<std::uint8_t>(bands)};
}

// Only the offset moves; the strides stay, so a member's offset is added on top of its channel and
// band.
Place Shift(const Place& place, std::size_t by) { return {place.Offset + by, place.StrideC, place.StrideB, place.CountB}; }

void AddEqBands(RowBuilder& b, const Place& eq) {
    const Place band = Band(eq, 0, sizeof(EqBand), kEqBands);
    // Tenths of a dB: -200 to 200 is -20.0 to 20.0 dB.
    b.Number("peq{b}.gain", Shift(band, offsetof(EqBand, Gain)), SettingStorage::I16, "dB", 1, -200, 200, kZero,
             "boost or cut of the band");
    b.Number("peq{b}.freq", Shift(band, offsetof(EqBand, Frequency)), SettingStorage::U16, "Hz", 0, 20, 20000,
             kEqFrequencies, "centre or corner frequency");
    // Hundredths: 0.40 to 128.00, default 1.41.
    b.Number("peq{b}.q", Shift(band, offsetof(EqBand, Q)), SettingStorage::U16, "", 2, 40, 12800, kValue<141>,
             "quality (shelf slope for the shelves)");
    b.Choice("peq{b}.type", Shift(band, offsetof(EqBand, Type)), kEqTypes, 0, kZero, "filter shape");
    b.Flag("peq{b}.bypass", Shift(band, offsetof(EqBand, Bypass)), kZero, "1: the band is off");
}

void AddCrossover(RowBuilder& b, std::string_view key, const Place& filter, std::span<const std::int32_t> frequency) {
    const std::string k(key);
    b.Number(k + ".freq", Shift(filter, offsetof(CrossoverFilter, Frequency)), SettingStorage::U16, "Hz", 0, 20, 20000,
             frequency, "corner frequency");
    // The crossover's type range is the number of FilterNames; both crossovers default to type 1
    // and to off.
    b.Choice(k + ".type", Shift(filter, offsetof(CrossoverFilter, Type)), FilterNames, 0, kOne,
             "Butterworth, Bessel or Linkwitz-Riley, and the slope in dB per octave");
    b.Flag(k + ".bypass", Shift(filter, offsetof(CrossoverFilter, Bypass)), kOne, "1: the filter is off");
}

void AddCompressor(RowBuilder& b, std::string_view key, const Place& comp) {
    const std::string k(key);
    b.Number(k + ".threshold", Shift(comp, offsetof(Compressor, Threshold)), SettingStorage::I16, "dB", 1, -600, 200,
             kZero, "level above which the gain is reduced");
    b.Number(k + ".ratio", Shift(comp, offsetof(Compressor, Ratio)), SettingStorage::U16, ":1", 1, 10, 1000,
             kValue<10>, "input dB per output dB above the threshold");
    b.Number(k + ".attack", Shift(comp, offsetof(Compressor, Attack)), SettingStorage::U16, "ms", 0, 1, 1000,
             kValue<10>, "attack time");
    b.Number(k + ".release", Shift(comp, offsetof(Compressor, Release)), SettingStorage::U16, "ms", 0, 10, 5000,
             kValue<100>, "release time");
    b.Number(k + ".makeup", Shift(comp, offsetof(Compressor, MakeUp)), SettingStorage::I16, "dB", 1, 0, 240, kZero,
             "gain added after the compressor");
    // The compressor defaults to off.
    b.Flag(k + ".bypass", Shift(comp, offsetof(Compressor, Bypass)), kOne, "1: the compressor is off");
}

// What inputs and outputs both have, below the channel's ChannelCore.
void AddCore(RowBuilder& b, const Place& core) {
    b.Number("gain", Shift(core, offsetof(ChannelCore, Gain)), SettingStorage::I16, "dB", 1, kMinGain, kMaxGain, kZero,
             "channel gain");
    b.Flag("phase", Shift(core, offsetof(ChannelCore, Phase)), kZero, "1: polarity inverted");
    b.Flag("mute", Shift(core, offsetof(ChannelCore, Mute)), kZero, "1: muted");
    AddEqBands(b, Shift(core, offsetof(ChannelCore, Eq)));
    // Hundredths of a millisecond: 0 to 1000.00 ms.
    b.Number("delay", Shift(core, offsetof(ChannelCore, Delay)), SettingStorage::U32, "ms", 2, 0, 100000, kZero,
             "delay");
    AddCrossover(b, "hpf", Shift(core, offsetof(ChannelCore, HighPass)), kValue<20>);
    AddCrossover(b, "lpf", Shift(core, offsetof(ChannelCore, LowPass)), kValue<20000>);
    AddCompressor(b, "comp", Shift(core, offsetof(ChannelCore, Comp)));
}

void AddGate(RowBuilder& b, const Place& gate) {
    // Tenths of a dB: -90.0 to 0 dB, default -80.0 dB.
    b.Number("gate.threshold", Shift(gate, offsetof(NoiseGate, Threshold)), SettingStorage::I16, "dB", 1, -900, 0,
             kValue<-800>, "level below which the gate closes");
    b.Number("gate.attack", Shift(gate, offsetof(NoiseGate, Attack)), SettingStorage::U16, "ms", 0, 1, 1000, kOne,
             "opening time");
    b.Number("gate.hold", Shift(gate, offsetof(NoiseGate, Hold)), SettingStorage::U16, "ms", 0, 0, 5000, kValue<10>,
             "time held open after the level falls");
    b.Number("gate.release", Shift(gate, offsetof(NoiseGate, Release)), SettingStorage::U16, "ms", 0, 10, 5000,
             kValue<100>, "closing time");
    b.Flag("gate.bypass", Shift(gate, offsetof(NoiseGate, Bypass)), kOne, "1: the gate is off");
}

void AddFeedback(RowBuilder& b, const Place& fbx) {
    b.Number("fbx.sensitivity", Shift(fbx, offsetof(FeedbackSuppressor, Sensitivity)), SettingStorage::U8, "", 0, 1,
             10, kValue<5>, "how readily a ringing frequency is notched");
    b.Number("fbx.filters", Shift(fbx, offsetof(FeedbackSuppressor, Filters)), SettingStorage::U8, "", 0, 1, 12,
             kValue<6>, "notch filters in use");
    b.Flag("fbx.bypass", Shift(fbx, offsetof(FeedbackSuppressor, Bypass)), kOne, "1: the suppressor is off");
}

void AddDynamicEq(RowBuilder& b, const Place& deq) {
    const Place band = Band(deq, 0, sizeof(DynamicEqBand), kDynamicEqBands);
    b.Number("deq{b}.freq", Shift(band, offsetof(DynamicEqBand, Frequency)), SettingStorage::U16, "Hz", 0, 20, 20000,
             kDynamicEqFrequencies, "centre or corner frequency");
    b.Number("deq{b}.q", Shift(band, offsetof(DynamicEqBand, Q)), SettingStorage::U16, "", 2, 40, 1600, kValue<141>,
             "quality");
    b.Number("deq{b}.threshold", Shift(band, offsetof(DynamicEqBand, Threshold)), SettingStorage::I16, "dB", 1, -900, 0,
             kValue<-200>, "level at which the band starts acting");
    b.Number("deq{b}.gain", Shift(band, offsetof(DynamicEqBand, Gain)), SettingStorage::I16, "dB", 1, -200, 200, kZero,
             "largest boost or cut");
    b.Number("deq{b}.ratio", Shift(band, offsetof(DynamicEqBand, Ratio)), SettingStorage::U16, ":1", 1, 10, 1000,
             kValue<20>, "input dB per output dB beyond the threshold");
    b.Number("deq{b}.attack", Shift(band, offsetof(DynamicEqBand, Attack)), SettingStorage::U16, "ms", 0, 1, 1000,
             kValue<10>, "attack time");
    b.Number("deq{b}.release", Shift(band, offsetof(DynamicEqBand, Release)), SettingStorage::U16, "ms", 0, 10, 5000,
             kValue<100>, "release time");
    b.Choice("deq{b}.type", Shift(band, offsetof(DynamicEqBand, Type)), kEqTypes, 0, kZero, "filter shape");
    b.Flag("deq{b}.bypass", Shift(band, offsetof(DynamicEqBand, Bypass)), kOne, "1: the band is off");
}

// The channel's name and link group, kept apart from its other settings.
void AddName(RowBuilder& b, std::size_t names, SettingDefault kind) {
    // Names lie in a flat array, one fixed-width name per channel, so the channel stride is the
    // width: in{c}.name starts at names + (c - 1) × width.
    b.Text("name", {names, kChannelNameWidth}, kChannelNameWidth, kind, "channel name");
}

void AddEqBypass(RowBuilder& b, std::size_t flags) {
    // One byte per channel, in an array apart from the channel structs.
    b.Flag("eq.bypass", {flags, 1}, kZero, "1: every EQ band of the channel is off, to compare");
}

void AddLink(RowBuilder& b, std::size_t links) {
    b.Number("link", {links, 1}, SettingStorage::U8, "", 0, 0, kLinkGroups, kZero, "link group, 1 to 4; 0: not linked");
}

void AddInputs(RowBuilder& b) {
    b.Prefix = "in{c}.";
    b.Scope = SettingScope::Input;
    // Each channel is one InputChannel further on; every row of an input shifts from this place by
    // its member's offset.
    const Place channel{IMAGE_AT(Channels.Inputs), sizeof(InputChannel)};
    AddName(b, IMAGE_AT(InputNames), SettingDefault::InName);
    AddCore(b, Shift(channel, offsetof(InputChannel, Core)));
    AddGate(b, Shift(channel, offsetof(InputChannel, Gate)));
    AddFeedback(b, Shift(channel, offsetof(InputChannel, Feedback)));
    AddDynamicEq(b, Shift(channel, offsetof(InputChannel, DynamicEq)));
    AddEqBypass(b, IMAGE_AT(InputEqBypass));
    AddLink(b, IMAGE_AT(Channels.InputLinks));
}

void AddFir(RowBuilder& b) {
    b.Scope = SettingScope::Fir;
    // Called from AddOutputs, so these rows keep the "out{c}." prefix; their scope keeps them off
    // models without FIR filters.
    const Place record{IMAGE_AT(FirParams), sizeof(FirParamRecord)};
    b.Number("fir.order", Shift(record, offsetof(FirParamRecord, Order)), SettingStorage::U16, "taps", 0, 256,
             kTapCount, kValue<kTapCount>, "taps of the design");
    b.Choice("fir.type", Shift(record, offsetof(FirParamRecord, Type)), kFirTypes, 1, kValue<4>, "design type",
             SettingStorage::U16);
    b.Number("fir.low", Shift(record, offsetof(FirParamRecord, LowFreq)), SettingStorage::U16, "Hz", 0, 10, 24000,
             kValue<20>, "lower band edge of the design");
    b.Number("fir.high", Shift(record, offsetof(FirParamRecord, HighFreq)), SettingStorage::U16, "Hz", 0, 10, 24000,
             kValue<20000>, "upper band edge of the design");
    b.Choice("fir.window", Shift(record, offsetof(FirParamRecord, Window)), kFirWindows, 1, kValue<2>,
             "window of the design", SettingStorage::U16);
    b.Number("fir.attenuation", Shift(record, offsetof(FirParamRecord, Attenuation)), SettingStorage::U8, "dB", 0, 0,
             255, kValue<60>, "stop-band attenuation of the design");
    // One row holds all the taps of an output: its size and channel stride are the whole tap
    // array, and it defaults to an impulse.
    SettingRow& taps = b.Add("fir.taps", {IMAGE_AT(FirTaps), kFirTapBytes}, SettingStorage::Taps, kFirTapBytes,
                             SettingForm::Taps, "the taps, big-endian single precision, tap 0 first");
    taps.DefaultKind = SettingDefault::Impulse;
}

void AddOutputs(RowBuilder& b) {
    b.Prefix = "out{c}.";
    b.Scope = SettingScope::Output;
    const Place channel{IMAGE_AT(Channels.Outputs), sizeof(OutputChannel)};
    AddName(b, IMAGE_AT(OutputNames), SettingDefault::OutName);
    AddCore(b, Shift(channel, offsetof(OutputChannel, Core)));
    const Place limit = Shift(channel, offsetof(OutputChannel, Limit));
    b.Number("limit.threshold", Shift(limit, offsetof(Limiter, Threshold)), SettingStorage::I16, "dB", 1, -600, 200,
             kZero, "highest output level");
    b.Number("limit.attack", Shift(limit, offsetof(Limiter, Attack)), SettingStorage::U16, "ms", 0, 1, 1000, kOne,
             "attack time");
    b.Number("limit.release", Shift(limit, offsetof(Limiter, Release)), SettingStorage::U16, "ms", 0, 10, 5000,
             kValue<100>, "release time");
    b.Flag("limit.bypass", Shift(limit, offsetof(Limiter, Bypass)), kOne, "1: the limiter is off");
    AddEqBypass(b, IMAGE_AT(OutputEqBypass));
    AddLink(b, IMAGE_AT(Channels.OutputLinks));
    b.Scope = SettingScope::Matrix;
    // The matrix is [output][input], so c steps by a whole output's row of points and b by one
    // point: the row "out{c}.mix.in{b}" is output c's share of input b.
    const Place point{IMAGE_AT(Matrix), sizeof(MatrixPoint) * kMaxChannels, sizeof(MatrixPoint), kMaxChannels};
    b.Flag("mix.in{b}.on", Shift(point, offsetof(MatrixPoint, On)), kZero, "1: the output takes input b")
        .DefaultKind = SettingDefault::Diagonal;
    b.Number("mix.in{b}.gain", Shift(point, offsetof(MatrixPoint, Gain)), SettingStorage::I16, "dB", 1, kMinGain,
             kMaxGain, kZero, "level of input b in the output");
    AddFir(b);
}

// The processor's own texts and the card's switch and level, in its info block.
void AddDevice(RowBuilder& b) {
    b.Prefix.clear();
    b.Scope = SettingScope::Device;
    // Device rows have no prefix, a single instance, and offsets into the info block rather than
    // the image.
    b.Space = SettingSpace::Info;
    b.Text("name", {21}, 20, SettingDefault::Empty, "device name");
    b.Text("location", {41}, 20, SettingDefault::Empty, "where the processor stands");
    b.Number("group", {61}, SettingStorage::U8, "", 0, 0, 255, kZero, "group number");
    b.Flag("card.switch", {65}, kZero, "the card's switch: 1 on (muted)");
    // Raw 0 to 750 with a bias of -600 and one decimal shows as -60.0 to 15.0 dB; the default raw
    // 600 shows as 0 dB.
    b.Number("card.level", {66}, SettingStorage::U16, "dB", 1, 0, 750, kValue<600>, "the card's level")
        .Bias = -600;
}

std::vector<SettingRow> BuildRows() {
    RowBuilder b;
    AddInputs(b);
    AddOutputs(b);
    AddDevice(b);
    return b.Rows;
}

// Only the first "{c}" and the first "{b}" are replaced: "out{c}.mix.in{b}.on" with c = 2 and b =
// 3 gives "out2.mix.in3.on".
std::string Instantiate(const std::string& pattern, int c, int b) {
    std::string path = pattern;
    for (const auto& [mark, n] : {std::pair<std::string_view, int>{"{c}", c}, {"{b}", b}}) {
        const std::size_t at = path.find(mark);
        if (at != std::string::npos) path.replace(at, mark.size(), std::to_string(n));
    }
    return path;
}

// Every row other than a device row gets all eight channels whatever the model; HasSetting later
// limits instances to the model.
int CountC(const SettingRow& row) { return row.Scope == SettingScope::Device ? 1 : kMaxChannels; }

std::vector<Setting> Expand() {
    std::vector<Setting> settings;
    for (const SettingRow& row : SettingRows()) {
        // C and B are 1-based numbers, or 0 for device rows and for rows without bands.
        const bool numbered = row.Scope != SettingScope::Device;
        for (int c = 1; c <= CountC(row); ++c) {
            for (int b = 1; b <= row.CountB; ++b) {
                // in2.peq3.gain, for one, lies at the row's offset plus one channel stride plus
                // two band strides.
                const auto offset = static_cast<std::uint16_t>(row.Offset + (c - 1) * row.StrideC + (b - 1) * row.StrideB);
                // Each Setting points at its row in SettingRows' static vector, which is never
                // changed after it is built.
                settings.push_back({Instantiate(row.Path, c, b), &row, numbered ? c : 0, row.CountB > 1 ? b : 0,
                                    offset, row.Size});
            }
        }
    }
    // A stable sort keeps table order among equal keys. SettingAt needs the image settings first
    // in this order, so SettingSpace's value for Image has to be the lower one.
    std::ranges::stable_sort(settings, [](const Setting& a, const Setting& b) {
        return std::pair(a.Row->Space, a.Offset) < std::pair(b.Row->Space, b.Offset);
    });
    return settings;
}

}  // namespace

std::span<const SettingRow> SettingRows() {
    // Built on the first call and kept for the program's life.
    static const std::vector<SettingRow> rows = BuildRows();
    return rows;
}

const std::vector<Setting>& AllSettings() {
    static const std::vector<Setting> settings = Expand();
    return settings;
}

const Setting* FindSetting(std::string_view path) {
    // The keys are views of the paths held by the static settings list, so they stay valid as long
    // as the index.
    static const auto index = [] {
        std::unordered_map<std::string_view, const Setting*> map;
        // emplace keeps the first setting when two share a path.
        for (const Setting& s : AllSettings()) map.emplace(s.Path, &s);
        return map;
    }();
    const auto it = index.find(path);
    return it == index.end() ? nullptr : it->second;
}

bool HasSetting(const Setting& setting, const MachineModel& model) {
    switch (setting.Row->Scope) {
    case SettingScope::Device: return true;
    // C counts from 1, so a model with 4 inputs has in1 to in4.
    case SettingScope::Input: return setting.C <= model.Inputs;
    case SettingScope::Output: return setting.C <= model.Outputs;
    // A crosspoint needs both its output (C) and its input (B) on the model.
    case SettingScope::Matrix: return setting.C <= model.Outputs && setting.B <= model.Inputs;
    case SettingScope::Fir: return model.Fir && setting.C <= model.Outputs;
    }
    return false;
}

std::size_t ElementSize(const Setting& setting) {
    // A taps setting is read and written one tap at a time, so its element is kTapBytes, not the
    // whole tap array.
    return setting.Row->Storage == SettingStorage::Taps ? kTapBytes : setting.Size;
}

const Setting* SettingAt(std::size_t offset) {
    const std::vector<Setting>& all = AllSettings();
    // The settings are sorted with the image's first; this finds where they end.
    const auto image = std::ranges::partition_point(all, [](const Setting& s) { return s.Row->Space == SettingSpace::Image; });
    // The first image setting that starts after the offset; the one before it is the last that
    // starts at or before it.
    const auto after = std::upper_bound(all.begin(), image, offset,
                                        [](std::size_t at, const Setting& s) { return at < s.Offset; });
    if (after == all.begin()) return nullptr;
    const Setting& s = *(after - 1);
    // A match only if the offset lies inside that setting: a setting at 100 of size 2 covers 100
    // and 101. An offset before the first setting, or past a setting's end, finds nothing.
    return offset < std::size_t{s.Offset} + s.Size ? &s : nullptr;
}
