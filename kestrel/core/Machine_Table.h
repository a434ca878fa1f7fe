// The processor models: code, names in both languages, channel counts and
// whether the outputs carry FIR filters.
#pragma once

#include <cstdint>
#include <span>

struct MachineModel {
    std::uint8_t Code;
    const char* Chinese;
    const char* English;
    std::uint8_t Inputs;
    std::uint8_t Outputs;
    bool Fir;
};

// The model with that code, or nullptr for a code no processor has.
const MachineModel* FindMachineModel(unsigned code);

// Every model, in the order of the Device menu.
std::span<const MachineModel> MachineModels();

// The model an editor starts with before it learns its processor's.
inline constexpr std::uint8_t kDefaultMachineCode = 2;  // 8X8
