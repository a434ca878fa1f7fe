/*
 * Reads a channel's processing chain and the mixing matrix's crosspoints out of a settings image,
 * for the filter maths. A private reader binds one image to one parameter path ("in1",
 * "out2.mix.in3"), finds each parameter through the settings table by its full dotted path, and
 * reads the raw or scaled value. Chain_Of collects gain, polarity, every EQ band, both crossovers
 * and, on a FIR model's outputs, the trimmed taps. Callers count channels and bands from 0;
 * Channel_Path and Band_Of turn them into the 1-based numbers the paths use.
 */
#include "Settings_Chain.h"

#include "DataConver.h"
#include "Settings_Values.h"

#include <algorithm>
#include <cassert>

namespace {

// The parameters under one path ("in1", "out2.mix.in3"), read from an image.
class CPath_Reader {
public:
    CPath_Reader(std::span<const std::uint8_t> image, std::string path) : m_image(image), m_strPath(std::move(path)) {
        // The offsets in the table are offsets into a whole image, so a shorter span would be read
        // past its end; the check runs only in debug builds.
        assert(m_image.size() == kSettingsImageSize);
    }

    double Number(const std::string& key) const { return ReadNumber(At(key), m_image); }
    bool Flag(const std::string& key) const { return ReadRaw(At(key), m_image) != 0; }
    // The index of the parameter's choice.
    int Choice(const std::string& key) const {
        const Setting& setting = At(key);
        // Choices are stored as the row's first value plus the choice's index, so the row's Min is
        // subtracted: fir.type starts at 1, so a raw 4 gives index 3.
        return static_cast<int>(ReadRaw(setting, m_image) - setting.Row->Min);
    }

    // The taps up to the last nonzero one, at least one.
    std::vector<double> Taps(const std::string& key) const {
        const Setting& setting = At(key);
        std::vector<double> taps(kFirCoefCount);
        CoefsFromBytes(m_image.subspan(setting.Offset).first<kFirCoefBytes>(), std::span<double, kFirCoefCount>(taps));
        // Searching from the back finds the last nonzero tap; rend() - last is the count of taps
        // up to and including it.
        const auto last = std::find_if(taps.rbegin(), taps.rend(), [](double tap) { return tap != 0; });
        // With taps 0.5, 0.2, 0, …, 0, last points at 0.2 and the distance is 2, so two taps
        // remain. With all taps zero, last equals rend(), the distance is 0 and max keeps one zero
        // tap.
        taps.resize(std::max<std::size_t>(1, static_cast<std::size_t>(taps.rend() - last)));
        return taps;
    }

private:
    const Setting& At(const std::string& key) const {
        // Keys are given relative to the reader's path and joined with a dot: "in1" and
        // "peq1.type" give "in1.peq1.type".
        const Setting* setting = FindSetting(m_strPath + "." + key);
        // Every key used in this file names a row of the table; this check runs only in debug
        // builds.
        assert(setting);
        return *setting;
    }

    std::span<const std::uint8_t> m_image;
    std::string m_strPath;
};

Peq_Band Band_Of(const CPath_Reader& channel, int band) {
    // Bands are counted from 0 here and from 1 in paths: band 0 reads "peq1.type", "peq1.freq" and
    // so on.
    const std::string key = "peq" + std::to_string(band + 1) + ".";
    return {static_cast<Band_Type>(channel.Choice(key + "type")), channel.Number(key + "freq"),
            channel.Number(key + "gain"), channel.Number(key + "q"), channel.Flag(key + "bypass")};
}

Xover_Filter Xover_Of(const CPath_Reader& channel, const std::string& key) {
    return {channel.Choice(key + ".type"), channel.Number(key + ".freq"), channel.Flag(key + ".bypass")};
}

} // namespace

// Channel 0 of the inputs gives "in1", channel 7 of the outputs gives "out8".
std::string Channel_Path(ChannelDirection direction, int channel) {
    return (direction == DirectionInput ? "in" : "out") + std::to_string(channel + 1);
}

bool Has_Channel(const MachineModel& model, ChannelDirection direction, int channel) {
    return channel >= 0 && channel < (direction == DirectionInput ? model.Inputs : model.Outputs);
}

Channel_Chain Chain_Of(const MachineModel& model, std::span<const std::uint8_t> image, ChannelDirection direction,
                       int channel) {
    assert(Has_Channel(model, direction, channel));
    const CPath_Reader reader(image, Channel_Path(direction, channel));
    Channel_Chain chain;
    chain.Gain = reader.Number("gain");
    chain.Inverted = reader.Flag("phase");
    // The channel-wide EQ switch is ORed into each band's own switch, so the response treats every
    // band as off while the bands' own stored switches stay as they are.
    const bool eqOff = reader.Flag("eq.bypass");
    for (int band = 0; band < kEqBands; ++band) {
        chain.Bands.push_back(Band_Of(reader, band));
        chain.Bands.back().Bypass = chain.Bands.back().Bypass || eqOff;
    }
    chain.High_Pass = Xover_Of(reader, "hpf");
    chain.Low_Pass = Xover_Of(reader, "lpf");
    // Only outputs of a model with FIR filters carry taps; every other chain leaves Taps as it was
    // constructed.
    if (model.Fir && direction == DirectionOutput)
        chain.Taps = reader.Taps("fir.taps");
    return chain;
}

Matrix_Point Crosspoint_Of(std::span<const std::uint8_t> image, int output, int input) {
    // The output's path comes first and the input's goes under "mix": output 1 and input 2 read
    // "out2.mix.in3.on" and "out2.mix.in3.gain".
    const CPath_Reader reader(image, Channel_Path(DirectionOutput, output) + ".mix." + Channel_Path(DirectionInput, input));
    return {reader.Flag("on"), reader.Number("gain")};
}
