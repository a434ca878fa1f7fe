"""Timing of the scipy peers of the C++ benchmarks (see PeerComparison.h).

A peer script names its cases and hands them to main():
    CASES = {"something": something}
    if __name__ == "__main__":
        peer_timing.main(CASES)
Usage of such a script: PEER.py CASE FREQUENCY...
Runs one cycle of CASE 501 times over the given frequencies (Hz) and prints the
median seconds per cycle of wall time, then of the process's CPU time.
"""
import statistics
import sys
import time

REPEATS = 501


def median_cycle(cycle):
    """Median wall and CPU seconds of one call of cycle()."""
    walls, cpus = [], []
    for _ in range(REPEATS):
        wall, cpu = time.perf_counter(), time.process_time()
        cycle()
        walls.append(time.perf_counter() - wall)
        cpus.append(time.process_time() - cpu)
    return statistics.median(walls), statistics.median(cpus)


def main(cases):
    import numpy as np

    case = cases[sys.argv[1]]
    freqs = np.array([float(arg) for arg in sys.argv[2:]])
    wall, cpu = median_cycle(lambda: case(freqs))
    print(wall, cpu)
