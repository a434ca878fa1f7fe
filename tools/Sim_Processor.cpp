#include "Sim_Processor.h"

#include <charconv>
#include <cstring>

namespace {

constexpr std::uint16_t kDefaultCardLevel = 600;  // 0 dB

template <class T> bool ParseNumber(std::string_view text, T& value, int base = 10) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool ParseDeviceId(std::string_view text, std::array<std::uint8_t, 6>& id) {
    if (text.size() != 2 * id.size()) {
        return false;
    }
    for (std::size_t i = 0; i < id.size(); ++i) {
        if (!ParseNumber(text.substr(2 * i, 2), id[i], 16)) {
            return false;
        }
    }
    return true;
}

bool ParseAddress(std::string_view text, std::array<std::uint8_t, 4>& address) {
    for (std::size_t i = 0; i < address.size(); ++i) {
        const std::size_t dot = i + 1 < address.size() ? text.find('.') : text.size();
        if (dot == std::string_view::npos || !ParseNumber(text.substr(0, dot), address[i])) {
            return false;
        }
        text.remove_prefix(dot == text.size() ? dot : dot + 1);
    }
    return true;
}

// Sets one key; false when the key is unknown or its value malformed.
bool SetField(SimProcessor& processor, std::string_view key, std::string_view value, bool& bHasId) {
    if (key == "id") {
        bHasId = ParseDeviceId(value, processor.DeviceId);
        return bHasId;
    }
    if (key == "model") {
        return ParseNumber(value, processor.MachineType);
    }
    if (key == "ip") {
        return ParseAddress(value, processor.IpAddress);
    }
    if (key == "group") {
        return ParseNumber(value, processor.Group);
    }
    if (key == "name") {
        processor.Name = value;
        return true;
    }
    if (key == "location") {
        processor.Location = value;
        return true;
    }
    return false;
}

std::size_t RespondToBurst(void* context, const std::uint8_t* received, std::size_t length,
                           std::uint8_t* reply, std::size_t capacity) {
    const auto answer = AnswerProbe(*static_cast<const SimProcessor*>(context), received, length);
    if (!answer || capacity < sizeof *answer) {
        return 0;
    }
    std::memcpy(reply, &*answer, sizeof *answer);
    return sizeof *answer;
}

} // namespace

DeviceInfoBlock MakeInfoBlock(const SimProcessor& processor) {
    DeviceInfoBlock info{};
    std::memcpy(info.DeviceId, processor.DeviceId.data(), sizeof info.DeviceId);
    info.MachineType = processor.MachineType;
    std::memcpy(info.IpAddress, processor.IpAddress.data(), sizeof info.IpAddress);
    info.SetNameText(processor.Name);
    info.SetLocationText(processor.Location);
    info.Group = processor.Group;
    info.SetCardLevel(kDefaultCardLevel);
    return info;
}

std::optional<DiscoveryAnswer> AnswerProbe(const SimProcessor& processor, const std::uint8_t* pData,
                                           std::size_t nLength) {
    if (!IsDiscoveryProbe(pData, nLength)) {
        return std::nullopt;
    }
    return MakeDiscoveryAnswer(MakeInfoBlock(processor));
}

std::optional<SimProcessor> ParseSimProcessor(std::string_view text, std::string& strError) {
    SimProcessor processor;
    bool bHasId = false;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos ||
            !SetField(processor, item.substr(0, equals), item.substr(equals + 1), bHasId)) {
            strError = "bad device item \"" + std::string(item) + "\"";
            return std::nullopt;
        }
    }
    if (!bHasId) {
        strError = "device without id=<12 hex digits>";
        return std::nullopt;
    }
    return processor;
}

CH9326SimBridge MakeSimBridge(const SimProcessor& processor) {
    CH9326SimBridge bridge{};
    bridge.VendorId = 0x1A86;
    bridge.ProductId = 0xE010;
    bridge.Responder = RespondToBurst;
    bridge.Context = const_cast<SimProcessor*>(&processor);
    return bridge;
}
