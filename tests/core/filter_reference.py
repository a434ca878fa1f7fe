#!/usr/bin/python3
"""Reference responses for FilterMathTest, computed with scipy.

Usage: /usr/bin/python3 tests/core/filter_reference.py > tests/core/FilterReference.inc

EQ bands come from the audio EQ cookbook's formulas, crossovers from scipy.signal's
butter and bessel(norm='mag') as second-order sections (a Linkwitz-Riley filter is its
Butterworth twice), and every response from sosfreqz at 48 kHz. The benchmark's scipy
peer designs its channel with channel_sections below.
"""
import sys

import numpy as np
import scipy
from scipy.signal import bessel, butter, freqz, sosfreqz

RATE = 48000.0

BAND_TYPES = ("Peak", "Low_Shelf", "High_Shelf")
# Index in the crossover name table: (family, order, passes).
XOVER_KINDS = [("butter", n, 1) for n in (1, 2, 3, 4, 6, 8)] + \
              [("bessel", n, 1) for n in (1, 2, 3, 4, 6, 8)] + \
              [("butter", n, 2) for n in (1, 2, 3, 4)]


def band_sos(kind, freq, gain_db, q):
    """One cookbook band as a second-order section, alpha = sin(w0) / (2Q) for all three."""
    a = 10 ** (gain_db / 40)
    w0 = 2 * np.pi * freq / RATE
    cw, alpha = np.cos(w0), np.sin(w0) / (2 * q)
    shelf = 2 * np.sqrt(a) * alpha
    if kind == "Peak":
        b = [1 + alpha * a, -2 * cw, 1 - alpha * a]
        den = [1 + alpha / a, -2 * cw, 1 - alpha / a]
    elif kind == "Low_Shelf":
        b = [a * ((a + 1) - (a - 1) * cw + shelf), 2 * a * ((a - 1) - (a + 1) * cw),
             a * ((a + 1) - (a - 1) * cw - shelf)]
        den = [(a + 1) + (a - 1) * cw + shelf, -2 * ((a - 1) + (a + 1) * cw), (a + 1) + (a - 1) * cw - shelf]
    else:
        b = [a * ((a + 1) + (a - 1) * cw + shelf), -2 * a * ((a - 1) + (a + 1) * cw),
             a * ((a + 1) + (a - 1) * cw - shelf)]
        den = [(a + 1) - (a - 1) * cw + shelf, 2 * ((a - 1) - (a + 1) * cw), (a + 1) - (a - 1) * cw - shelf]
    return np.array([b + den]) / den[0]


def xover_sos(type_index, side, freq):
    family, order, passes = XOVER_KINDS[type_index]
    btype = "highpass" if side == "High_Pass" else "lowpass"
    if family == "butter":
        sos = butter(order, freq, btype, output="sos", fs=RATE)
    else:
        sos = bessel(order, freq, btype, output="sos", norm="mag", fs=RATE)
    return np.vstack([sos] * passes)


def channel_sections(bands, high_pass, low_pass):
    """Sections of the bands (kind, freq, gain, q, bypass) and crossovers (type, freq, bypass)."""
    sos = [band_sos(k, f, g, q) for k, f, g, q, bypass in bands if not bypass]
    for side, (type_index, freq, bypass) in (("High_Pass", high_pass), ("Low_Pass", low_pass)):
        if not bypass:
            sos.append(xover_sos(type_index, side, freq))
    return np.vstack(sos)


def response(sos, at):
    _, h = sosfreqz(sos, worN=np.asarray(at, dtype=float), fs=RATE)
    return h


def point(at, h):
    mag = 20 * np.log10(np.abs(h))
    return "%.17g, %.17g, %.17g" % (at, mag, np.degrees(np.angle(h)))


def check_points(freq):
    points = [freq / 2, freq, 2 * freq, 20.0, 1000.0, 20000.0]
    return sorted({p for p in points if p < RATE / 2})


BANDS = [
    ("Peak", 1000.0, 6.0, 1.41), ("Peak", 63.0, -12.0, 4.0), ("Peak", 15000.0, 3.0, 0.7),
    ("Peak", 40.0, 12.0, 20.0), ("Peak", 8000.0, -15.0, 0.3),
    ("Low_Shelf", 100.0, 6.0, 0.707), ("Low_Shelf", 300.0, -9.0, 1.5), ("Low_Shelf", 20.0, 12.0, 0.5),
    ("High_Shelf", 8000.0, 4.0, 0.707), ("High_Shelf", 3000.0, -6.0, 2.0), ("High_Shelf", 18000.0, 10.0, 1.0),
]

# Every type on both sides at a few cut-offs, plus the extremes: a steep filter far down,
# and cut-offs near Nyquist.
XOVERS = [(t, side, (80.0, 1000.0, 5000.0)[t % 3]) for t in range(16) for side in ("High_Pass", "Low_Pass")] + [
    (5, "Low_Pass", 20.0), (11, "High_Pass", 15000.0), (15, "Low_Pass", 20000.0), (15, "High_Pass", 23000.0),
]

# The channel of the channel test: gain -4.5 dB, phase inverted, a bypassed band.
CHANNEL_BANDS = [
    ("Peak", 250.0, -3.0, 2.0, False), ("Low_Shelf", 80.0, 4.0, 0.7, False),
    ("High_Shelf", 10000.0, -2.0, 0.7, True), ("Peak", 3150.0, 6.0, 8.0, False),
]
CHANNEL_HIGH_PASS = (9, 45.0, False)  # BL_24
CHANNEL_LOW_PASS = (15, 16000.0, False)  # LR_48
CHANNEL_GAIN_DB = -4.5

FIR_TAPS = [0.25, 0.5, 0.25, -0.125, 0.0625, -0.03125, 0.015625]
# 61 frequencies from 10 Hz to 23 kHz, evenly spread on a logarithmic axis.
SPREAD = [round(f, 1) for f in np.geomspace(10.0, 23000.0, 61)]


def main():
    out = sys.stdout
    out.write("// Made by filter_reference.py with scipy %s and numpy %s; do not edit by hand.\n"
              % (scipy.__version__, np.__version__))
    out.write("// clang-format off\n")
    out.write("const Band_Row kBandRows[] = {\n")
    for kind, freq, gain, q in BANDS:
        at = check_points(freq)
        for f, h in zip(at, response(band_sos(kind, freq, gain, q), at)):
            out.write("    {Band_Type::%s, %r, %r, %r, %s},\n" % (kind, freq, gain, q, point(f, h)))
    out.write("};\n\nconst Xover_Row kXoverRows[] = {\n")
    for type_index, side, freq in XOVERS:
        at = check_points(freq)
        for f, h in zip(at, response(xover_sos(type_index, side, freq), at)):
            out.write("    {%d, Xover_Side::%s, %r, %s},\n" % (type_index, side, freq, point(f, h)))
    out.write("};\n\nconst Point_Row kChannelRows[] = {\n")
    sos = channel_sections(CHANNEL_BANDS, CHANNEL_HIGH_PASS, CHANNEL_LOW_PASS)
    gain = -(10 ** (CHANNEL_GAIN_DB / 20))
    for f, h in zip(SPREAD, gain * response(sos, SPREAD)):
        out.write("    {%s},\n" % point(f, h))
    out.write("};\n\nconst Point_Row kFirRows[] = {\n")
    _, fir = freqz(FIR_TAPS, worN=np.asarray(SPREAD), fs=RATE)
    for f, h in zip(SPREAD, fir):
        out.write("    {%s},\n" % point(f, h))
    out.write("};\n// clang-format on\n")


if __name__ == "__main__":
    main()
