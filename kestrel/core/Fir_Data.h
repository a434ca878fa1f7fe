// The FIR filter of a FIR model's output: designed by the window method (the
// engine Quillon uses), imported from the files people bring, or loaded from a
// set saved by name in the "FirData" folder. The taps go to the output's
// "fir.taps", the design to its FirParamRecord ("fir.order" ...), so the link
// sends them and the channel's response includes them.
//
// Tap files are told apart by content: a WAV file by its RIFF header (mono, 16,
// 24 or 32-bit integer or 32-bit float samples); text with numbers one per line
// or separated by commas, semicolons, spaces or tabs (Quillon's fir-b.txt is
// such a text). Raw 32-bit floats carry no mark, so the caller says that a file
// is raw and in which byte order. Files of more than 512 taps, with a value that
// is not finite in single precision, or with no taps at all are refused.
#pragma once

#include "Named_Store.h"
#include "Settings_Values.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// How the caller says to read a tap file.
enum class Tap_Source { By_Content, Raw_Little_Endian, Raw_Big_Endian };

// The taps of a file; false, with the reason, when it is refused.
bool Read_Taps(std::span<const std::uint8_t> file, Tap_Source source, std::vector<double>& taps, std::string& error);

// Whether the model has a FIR filter on the output (0-based).
bool Has_Fir(const MachineModel& model, int output);

// Puts up to 512 taps on the output, zeros after them. Of the design record
// only the order follows: it becomes the tap count, at least 256 (a shorter
// filter is the same filter padded with zeros to 256 taps).
void Set_Fir_Taps(ProcessorSettings& settings, int output, std::span<const double> taps);

// The output's taps as loaded, up to the last nonzero one (at least one).
std::vector<double> Fir_Taps(const ProcessorSettings& settings, int output);

// Designs the record's filter (order 256 to 512 and even, type, edges, window,
// attenuation as the Kaiser windows' parameter) and puts it and its taps on the
// output; false, with the reason, for a record the engine cannot design.
bool Design_Fir(ProcessorSettings& settings, int output, const FirParamRecord& record, std::string& error);

// The output's design record.
FirParamRecord Fir_Record(const ProcessorSettings& settings, int output);

// FIR data sets: {"format": "kestrel-fir", "version": 1, "design": {"order": 512,
// "type": "lowpass", ...}, "taps": [...]}.
inline constexpr const char* kFirDataFormat = "kestrel-fir";
inline constexpr int kFirDataVersion = 1;

CNamed_Store Fir_Data_Store();
std::string Fir_Data_Text(const ProcessorSettings& settings, int output);
// Loads a set onto the output; on failure nothing changes.
bool Apply_Fir_Data(std::string_view text, ProcessorSettings& settings, int output, std::string& error);
