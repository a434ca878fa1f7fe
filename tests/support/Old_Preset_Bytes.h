// A preset file as the editor's earlier versions wrote it (NAME.prs), laid out
// byte by byte: "KPRS", version 1, the model code, two reserved bytes, the input
// and output channel names, then the channel block.
#pragma once

#include "Settings_Values.h"

#include <string>

inline std::string OldPresetBytes(const ProcessorSettings& settings, std::uint8_t code) {
    const auto& image = *reinterpret_cast<const SettingsImage*>(settings.Image.data());
    std::string bytes = {'K', 'P', 'R', 'S', 1, static_cast<char>(code), 0, 0};
    const auto append = [&](const void* data, std::size_t size) { bytes.append(static_cast<const char*>(data), size); };
    append(image.InputNames, sizeof image.InputNames);
    append(image.OutputNames, sizeof image.OutputNames);
    append(&image.Channels, sizeof image.Channels);
    return bytes;
}
