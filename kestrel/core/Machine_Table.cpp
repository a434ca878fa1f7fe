#include "Machine_Table.h"

#include <iterator>

namespace {

// "4X8" and "4X8FIR": inputs before the X, outputs after it, FIR filters when the name says so.
constexpr std::uint8_t Digit(char c) { return static_cast<std::uint8_t>(c - '0'); }

constexpr MachineModel Grid(std::uint8_t code, const char* chinese, const char* english) {
    return {code, chinese, english, Digit(english[0]), Digit(english[2]), english[3] == 'F'};
}

constexpr MachineModel kModels[] = {
    Grid(2, "8进8出", "8X8"),
    Grid(1, "4进8出", "4X8"),
    Grid(9, "4进6出", "4X6"),
    Grid(8, "4进4出", "4X4"),
    Grid(7, "3进8出", "3X8"),
    Grid(0, "3进6出", "3X6"),
    Grid(6, "3进4出", "3X4"),
    Grid(5, "2进8出", "2X8"),
    Grid(4, "2进6出", "2X6"),
    Grid(3, "2进4出", "2X4"),
    // The speech enhancer cleans two microphone inputs into one output.
    {15, "语音降噪器", "AI SPEECH ENHANCER", 2, 1, false},
    Grid(18, "8进8出(FIR)", "8X8FIR"),
    Grid(17, "4进8出(FIR)", "4X8FIR"),
    Grid(25, "4进6出(FIR)", "4X6FIR"),
    Grid(24, "4进4出(FIR)", "4X4FIR"),
    Grid(23, "3进8出(FIR)", "3X8FIR"),
    Grid(16, "3进6出(FIR)", "3X6FIR"),
    Grid(22, "3进4出(FIR)", "3X4FIR"),
    Grid(21, "2进8出(FIR)", "2X8FIR"),
    Grid(20, "2进6出(FIR)", "2X6FIR"),
    Grid(19, "2进4出(FIR)", "2X4FIR"),
};

static_assert(std::size(kModels) == 21);

}  // namespace

const MachineModel* FindMachineModel(unsigned code) {
    for (const MachineModel& model : kModels) {
        if (model.Code == code) return &model;
    }
    return nullptr;
}

std::span<const MachineModel> MachineModels() { return kModels; }
