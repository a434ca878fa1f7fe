"""scipy peers of FirDesignerBench's benchmarks.

Usage: scipy_peer.py CASE FREQUENCY...
Runs one cycle of CASE many times over the given frequencies (Hz) and prints the median
seconds per cycle.
"""
import statistics
import sys
import timeit

import numpy as np
from scipy.signal import firwin, freqz

RATE = 48000.0


def engine_cycle(freqs):
    """512-tap Hamming low-pass at 1000 Hz, then its response in dB at the frequencies."""
    taps = firwin(512, 1000.0, window="hamming", fs=RATE)
    _, response = freqz(taps, worN=freqs, fs=RATE)
    return 20 * np.log10(np.abs(response))


def design_cycle(freqs):
    """The designer's opening design: 512-tap rectangular-window low-pass at 1000 Hz,
    then its response in dB at the frequencies."""
    taps = firwin(512, 1000.0, window="boxcar", fs=RATE)
    _, response = freqz(taps, worN=freqs, fs=RATE)
    return 20 * np.log10(np.abs(response))


CASES = {"engine_cycle": engine_cycle, "design_cycle": design_cycle}


def main():
    case = CASES[sys.argv[1]]
    freqs = np.array([float(arg) for arg in sys.argv[2:]])
    cycles = timeit.repeat(lambda: case(freqs), number=1, repeat=501)
    print(statistics.median(cycles))


if __name__ == "__main__":
    main()
