// The settings table: every parameter of a processor with its place, type, unit,
// range and default, in one table. The byte image's meaning, the JSON keys of
// settings files, vantorctl's parameter paths and the layout table of the
// protocol document all come from it.
//
// A row stands for a family of parameters: its path has up to two numbers, {c}
// (the channel, 1 to 8) and {b} (a band, or the input of a matrix crosspoint),
// and the address of an instance is Offset + (c - 1) * StrideC + (b - 1) * StrideB.
#pragma once

#include "Machine_Table.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Where a parameter is kept: in the settings image, or in the 68-byte info block
// the processor also sends in its discovery answer.
enum class SettingSpace : std::uint8_t { Image, Info };

// Which channels a row has instances for on a model.
enum class SettingScope : std::uint8_t {
    Device,  // one instance
    Input,   // {c}: the model's inputs
    Output,  // {c}: the model's outputs
    Matrix,  // {c}: the model's outputs, {b}: its inputs
    Fir,     // {c}: the outputs of a FIR model
};

// How the bytes hold the value. Numbers are little-endian integers; the value
// shown is (raw + Bias) / 10^Decimals. Text is fixed-width GBK; Taps are 512
// big-endian single-precision numbers.
enum class SettingStorage : std::uint8_t { U8, U16, I16, U32, Text, Taps };

// How the value is written in files and on the command line.
enum class SettingForm : std::uint8_t {
    Number,  // a decimal number in the unit
    Flag,    // 0 or 1
    Choice,  // one of Choices, stored as its index
    Text,    // UTF-8 text that fits the field in GBK
    Taps,    // a list of up to 512 numbers
};

// How an instance's default is found.
enum class SettingDefault : std::uint8_t {
    Value,     // Defaults[0]
    PerBand,   // Defaults[b - 1]
    Diagonal,  // 1 where b equals c, else 0
    InName,    // the default name of input c ("In A" ...)
    OutName,   // the default name of output c ("Out1" ...)
    Empty,     // empty text
    Impulse,   // a unit impulse at tap 0: the filter passes everything
};

struct SettingRow {
    std::string Path;
    SettingSpace Space;
    SettingScope Scope;
    std::uint16_t Offset;
    std::uint16_t StrideC;
    std::uint16_t StrideB;
    std::uint8_t CountB;  // instances of {b}; 1 when the path has none
    SettingStorage Storage;
    std::uint16_t Size;  // bytes of one instance
    SettingForm Form;
    std::string_view Unit;
    std::int8_t Decimals;
    std::int32_t Bias;
    std::int32_t Min;  // raw
    std::int32_t Max;  // raw
    SettingDefault DefaultKind;
    std::span<const std::int32_t> Defaults;  // raw
    std::span<const std::string_view> Choices;
    std::string_view Meaning;
};

// One parameter: an instance of a row.
struct Setting {
    std::string Path;  // "in1.peq3.freq"
    const SettingRow* Row;
    int C;  // 1-based channel, 0 for device parameters
    int B;  // 1-based band or matrix input, 0 where the row has none
    std::uint16_t Offset;  // in the row's space
    std::uint16_t Size;
};

inline constexpr std::size_t kInfoBlockSize = 68;
inline constexpr int kTapCount = 512;
inline constexpr std::size_t kTapBytes = 4;

std::span<const SettingRow> SettingRows();

// Every parameter of the largest processor (8 x 8 with FIR filters), image ones in
// address order, then the info block's.
const std::vector<Setting>& AllSettings();

// The parameter of a path, or nullptr.
const Setting* FindSetting(std::string_view path);

// Whether the model has the parameter.
bool HasSetting(const Setting& setting, const MachineModel& model);

// The unit a parameter is checked in: the whole parameter, or one tap of a Taps one.
std::size_t ElementSize(const Setting& setting);

// The image parameter whose bytes hold the offset, or nullptr (a byte no
// parameter covers).
const Setting* SettingAt(std::size_t offset);
