"""scipy peers of FirDesignerBench's benchmarks.

Usage: scipy_peer.py CASE FREQUENCY...
Timed by ../support/peer_timing.py.
"""
import sys
from pathlib import Path

import numpy as np
from scipy.signal import firwin, freqz

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
import peer_timing  # noqa: E402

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


if __name__ == "__main__":
    peer_timing.main(CASES)
