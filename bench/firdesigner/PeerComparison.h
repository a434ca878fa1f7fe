// Side-by-side comparison of benchmarks with peer implementations in scipy.
//
// A benchmark file registers its peer next to the benchmark:
//     BENCHMARK(BM_Something)->Apply(SingleCycleMedian);
//     static const bool kPeer = RegisterScipyPeer("BM_Something", "something");
// where "something" names a case in scipy_peer.py doing the same work. After the run,
// BenchMain prints each benchmark's median cycle beside its peer's and their ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

// Every repetition times one cycle, and only the aggregates are reported, so the median
// line is the median cycle.
void SingleCycleMedian(benchmark::internal::Benchmark* b);

bool RegisterScipyPeer(const std::string& benchmarkName, const std::string& scipyCase);

// A console reporter that also keeps each benchmark's median cycle, in microseconds.
class MedianCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    const std::vector<std::pair<std::string, double>>& Medians() const { return m_medians; }

private:
    std::vector<std::pair<std::string, double>> m_medians;
};

// Runs the scipy peers of the collected benchmarks and prints each median cycle beside
// its peer's. Returns false if a peer could not be run.
bool ReportPeerComparison(const MedianCollector& collected);
