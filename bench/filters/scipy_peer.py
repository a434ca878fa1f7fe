"""scipy peers of FilterMathBench's benchmarks.

Usage: scipy_peer.py CASE FREQUENCY...
Timed by ../support/peer_timing.py. The sections are designed once, before the
timing, with the reference designs of tests/core/filter_reference.py.
"""
import sys
from pathlib import Path

from scipy.signal import sosfreqz

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "core"))
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
import peer_timing  # noqa: E402
from filter_reference import RATE, channel_sections  # noqa: E402

# The channel of ResponseBench.cpp's Bench_Chain: ten bands, BL_24 and LR_48 crossovers.
CHANNEL_GAIN = 10 ** (-2.0 / 20)
CHANNEL_SOS = channel_sections(
    [("Low_Shelf", 80.0, 3.0, 0.7, False), ("Peak", 125.0, -4.0, 2.0, False),
     ("Peak", 250.0, 2.5, 1.4, False), ("Peak", 400.0, -6.0, 4.0, False),
     ("Peak", 800.0, 1.5, 1.0, False), ("Peak", 1600.0, -3.0, 2.5, False),
     ("Peak", 3150.0, 4.0, 6.0, False), ("Peak", 5000.0, -2.0, 1.2, False),
     ("Peak", 8000.0, 2.0, 0.9, False), ("High_Shelf", 12000.0, -3.5, 0.7, False)],
    (9, 60.0, False), (15, 16000.0, False))


def channel_response(freqs):
    """The channel's complex response at the frequencies."""
    _, h = sosfreqz(CHANNEL_SOS, worN=freqs, fs=RATE)
    return CHANNEL_GAIN * h


CASES = {"channel_response": channel_response}


if __name__ == "__main__":
    peer_timing.main(CASES)
