// DataConver, numeric half: the processors' frequency tables, the scale mappings of the
// response graphs (frequency and level to pixel offsets and back), the position of a FIR
// tap count in the order list, and the byte form of FIR coefficients. Free functions
// without state over constant tables.
#pragma once

#include <array>
#include <cstdint>
#include <span>

inline constexpr int kFrequencyGridSize = 420;
inline constexpr int kAudioBandSize = 362;
inline constexpr int kAudioBandOffset = 35; // AudioBandGrid[j] is FrequencyGrid[j + 35]
inline constexpr int kFirCoefCount = 512;
inline constexpr int kFirCoefBytes = 4 * kFirCoefCount;

// 10 Hz to 32000 Hz, 1/36 octave apart: 1000 * 2^((i - 239) / 36) rounded to three
// significant digits (halves up), except entries 116 to 119 (94, 95, 97, 99 Hz).
extern const std::array<double, kFrequencyGridSize> FrequencyGrid;
// Entries 35 to 396 of FrequencyGrid (19.7 Hz to 20600 Hz), as a table of its own.
extern const std::array<double, kAudioBandSize> AudioBandGrid;

// Nearest entry of the table: the first entry >= f or the one below it, whichever is
// nearer (the higher one at equal distance). 0 at or below the first entry and above the
// last one.
int GridIndex(double f);
int BandIndex(double f);

// Entry i of AudioBandGrid. i must lie in 0..361 (asserted); release builds clamp it.
double BandFreq(int i);

// Position of a tap count in the order list 256, 288, ..., 512: 257..288 give 1, and so
// on up to 481..512 giving 8; everything else (256 included) gives 0.
int OrderIndex(int n);

// 512 coefficients as big-endian IEEE single-precision values, coefficient 0 first.
// Writing narrows each coefficient to the nearest float.
void CoefsFromBytes(std::span<const std::uint8_t, kFirCoefBytes> bytes,
                    std::span<double, kFirCoefCount> coefs);
void CoefsToBytes(std::span<std::uint8_t, kFirCoefBytes> bytes, std::span<const double, kFirCoefCount> coefs);

// Scale mappings. Offsets are inside a plot area w pixels wide or h pixels high; the
// caller adds the plot's origin. The frequency axis is logarithmic from 10 Hz (offset 0)
// to 30000 Hz (offset w); level axes put their top value at 0 and their bottom at h.
// Int results are truncated toward zero.
int FreqToX(double f, int w);
float FreqToXF(double f, int w);
int XToFreq(int x, int w);
int DbToY40(double db, int h);    // +20 dB .. -20 dB, rounded to the nearest pixel
float DbToY40F(double db, int h); // +20 dB .. -20 dB
float DbToYF(double db, int h);   // +20 dB .. -120 dB
// Level at offset y, moved half a unit away from zero so that truncating it rounds the
// level half away from zero. YToDb140 truncates y to a whole pixel first.
double YToDb40(int y, int h);
double YToDb140(double y, int h);
float PhaseToYF(double degrees, int h); // +180 .. -180 degrees
// Inverses of FreqToXF and DbToY40F without rounding, for dragging a point on a graph:
// an offset outside 0..w or 0..h gives the axis' end (10 Hz or 30000 Hz, +20 dB or
// -20 dB), as does any offset when the plot area has no width or height.
double XToFreqF(double x, int w);
double YToDb40F(double y, int h);
float ValueToY12F(double v, int h);     // +10 .. -2
