#include "Channel_Params.h"

#include "DataConver_Names.h"
#include "core/Settings_Values.h"
#include "Editor_Text.h"

#include <cstdio>
#include <cstring>

namespace {

#define KESTREL_SPAN(type, member) SettingSpan{offsetof(type, member), sizeof(static_cast<type*>(nullptr)->member)}

constexpr SettingSpan kInputSpans[kSettingCount] = {
    KESTREL_SPAN(InputChannel, Core.Gain),     KESTREL_SPAN(InputChannel, Core.Phase),
    KESTREL_SPAN(InputChannel, Core.Mute),     KESTREL_SPAN(InputChannel, Core.Eq),
    KESTREL_SPAN(InputChannel, Core.Delay),    KESTREL_SPAN(InputChannel, Core.HighPass),
    KESTREL_SPAN(InputChannel, Core.LowPass),  KESTREL_SPAN(InputChannel, Core.Comp),
    KESTREL_SPAN(InputChannel, Gate),          KESTREL_SPAN(InputChannel, Feedback),
    KESTREL_SPAN(InputChannel, DynamicEq),
};

constexpr SettingSpan kOutputSpans[kSettingCount] = {
    KESTREL_SPAN(OutputChannel, Core.Gain),    KESTREL_SPAN(OutputChannel, Core.Phase),
    KESTREL_SPAN(OutputChannel, Core.Mute),    KESTREL_SPAN(OutputChannel, Core.Eq),
    KESTREL_SPAN(OutputChannel, Core.Delay),   KESTREL_SPAN(OutputChannel, Core.HighPass),
    KESTREL_SPAN(OutputChannel, Core.LowPass), KESTREL_SPAN(OutputChannel, Core.Comp),
    KESTREL_SPAN(OutputChannel, Limit),        SettingSpan{0, 0},
    SettingSpan{0, 0},
};

#undef KESTREL_SPAN

SettingSpan SpanIn(const SettingSpan (&spans)[kSettingCount], int setting) {
    return setting >= 0 && setting < kSettingCount ? spans[setting] : SettingSpan{0, 0};
}

std::string Format(const char* format, double a, double b = 0.0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

std::string Level(int tenths) { return Format("%.1f dB", tenths / 10.0); }

std::string OnOff(bool bypass) { return bypass ? Tr("关", "off") : Tr("开", "on"); }

std::string FilterLine(const char* name, const CrossoverFilter& filter) {
    std::string line = std::string(name) + " ";
    if (filter.Bypass) return line + OnOff(true);
    line += Format("%.0f Hz ", filter.Frequency);
    const std::string type = Get_Filter_Name(filter.Type);
    return line + (type.empty() ? "?" : type);
}

std::string EqLine(const ChannelCore& core) {
    int active = 0;
    for (const EqBand& band : core.Eq) active += !band.Bypass && band.Gain != 0;
    return std::string(Tr("均衡 ", "PEQ ")) + Format("%.0f/%.0f", active, kEqBands);
}

std::string CompressorLine(const Compressor& comp) {
    std::string line = Tr("压缩 ", "Comp ");
    if (comp.Bypass) return line + OnOff(true);
    return line + Level(comp.Threshold) + Format(" %.1f:1", comp.Ratio / 10.0);
}

std::string ThresholdLine(const char* name, std::int16_t threshold, std::uint8_t bypass) {
    return std::string(name) + " " + (bypass ? OnOff(true) : Level(threshold));
}

std::vector<std::string> CoreLines(const ChannelCore& core) {
    return {EqLine(core), std::string(Tr("延时 ", "Delay ")) + Format("%.2f ms", core.Delay / 100.0),
            FilterLine(Tr("高通", "HPF"), core.HighPass), FilterLine(Tr("低通", "LPF"), core.LowPass),
            CompressorLine(core.Comp)};
}

}  // namespace

SettingSpan InputSettingSpan(int setting) { return SpanIn(kInputSpans, setting); }
SettingSpan OutputSettingSpan(int setting) { return SpanIn(kOutputSpans, setting); }

ChannelCore& CoreOf(ChannelBlock& block, ChannelDirection direction, int channel) {
    return direction == DirectionOutput ? block.Outputs[channel].Core : block.Inputs[channel].Core;
}

std::uint8_t* LinksOf(ChannelBlock& block, ChannelDirection direction) {
    return direction == DirectionOutput ? block.OutputLinks : block.InputLinks;
}

const std::uint8_t* LinksOf(const ChannelBlock& block, ChannelDirection direction) {
    return direction == DirectionOutput ? block.OutputLinks : block.InputLinks;
}

void ResetChannels(ChannelBlock& block) {
    // The channels lead the settings image.
    const ProcessorSettings defaults = DefaultSettings(*FindMachineModel(kDefaultMachineCode));
    std::memcpy(&block, defaults.Image.data(), sizeof block);
}

std::vector<std::string> SettingLines(const InputChannel& channel) {
    std::vector<std::string> lines = CoreLines(channel.Core);
    lines.push_back(ThresholdLine(Tr("噪声门", "Gate"), channel.Gate.Threshold, channel.Gate.Bypass));
    lines.push_back(std::string(Tr("反馈抑制 ", "FB.EX ")) + OnOff(channel.Feedback.Bypass));
    int active = 0;
    for (const DynamicEqBand& band : channel.DynamicEq) active += !band.Bypass;
    lines.push_back(std::string(Tr("动态均衡 ", "DEQ ")) + Format("%.0f/%.0f", active, kDynamicEqBands));
    return lines;
}

std::vector<std::string> SettingLines(const OutputChannel& channel) {
    std::vector<std::string> lines = CoreLines(channel.Core);
    lines.push_back(ThresholdLine(Tr("限幅器", "Limit"), channel.Limit.Threshold, channel.Limit.Bypass));
    return lines;
}
