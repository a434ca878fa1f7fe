// Side-by-side comparison of benchmarks with peer implementations in scipy.
//
// A benchmark file registers its peer next to the benchmark:
//     BENCHMARK(BM_Something)->Apply(SingleCycleMedian);
//     static const bool kPeer = RegisterScipyPeer("BM_Something", "something");
// where "something" names a case in the area's scipy_peer.py doing the same work
// (timed by peer_timing.py). After the run, BenchMain prints each benchmark's median
// cycle beside its peer's and their ratios, of wall time and of CPU time.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

// Every repetition times one cycle, and only the aggregates are reported, so the median
// line is the median cycle.
void SingleCycleMedian(benchmark::internal::Benchmark* b);

bool RegisterScipyPeer(const std::string& benchmarkName, const std::string& scipyCase);

struct Times {
    double wall = 0;
    double cpu = 0;
};

// A console reporter that also keeps each benchmark's median cycle, in microseconds.
class MedianCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    const std::vector<std::pair<std::string, Times>>& Medians() const { return m_medians; }

private:
    std::vector<std::pair<std::string, Times>> m_medians;
};

// Runs the scipy peers of the collected benchmarks and prints each median cycle beside
// its peer's. Returns false if a peer could not be run.
bool ReportPeerComparison(const MedianCollector& collected);
