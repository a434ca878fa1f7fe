// The processor models: code, names in both languages and channel counts.
#pragma once

#include <cstdint>

struct MachineModel {
    std::uint8_t Code;
    const char* Chinese;
    const char* English;
    std::uint8_t Inputs;
    std::uint8_t Outputs;
};

// The model with that code, or nullptr for a code no processor has.
const MachineModel* FindMachineModel(unsigned code);

// The model an editor starts with before it learns its processor's.
inline constexpr std::uint8_t kDefaultMachineCode = 2;  // 8X8
