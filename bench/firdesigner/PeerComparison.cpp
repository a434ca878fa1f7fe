#include "PeerComparison.h"

#include "DataConver.h"

#include <cstdio>
#include <map>
#include <memory>

namespace {

std::map<std::string, std::string>& ScipyPeers() {
    static std::map<std::string, std::string> peers;
    return peers;
}

// The peers work on the engine's 420 grid frequencies, handed over exactly.
std::string GridArguments() {
    std::string args;
    for (double f : FrequencyGrid) {
        char text[32];
        std::snprintf(text, sizeof text, " %.17g", f);
        args += text;
    }
    return args;
}

// Median seconds per cycle of a case of scipy_peer.py, or a negative value if it failed.
double RunScipyCase(const std::string& scipyCase) {
    const std::string command = "'" VQ_BENCH_PYTHON "' '" VQ_SCIPY_PEER "' " + scipyCase + GridArguments();
    const std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), pclose);
    double seconds = -1;
    if (!pipe || std::fscanf(pipe.get(), "%lf", &seconds) != 1)
        return -1;
    return seconds;
}

} // namespace

void SingleCycleMedian(benchmark::internal::Benchmark* b) {
    b->Iterations(1)->Repetitions(501)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
}

bool RegisterScipyPeer(const std::string& benchmarkName, const std::string& scipyCase) {
    return ScipyPeers().emplace(benchmarkName, scipyCase).second;
}

void MedianCollector::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.aggregate_name == "median") {
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            m_medians.emplace_back(run.run_name.function_name, seconds * 1e6);
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

bool ReportPeerComparison(const MedianCollector& collected) {
    bool allRan = true;
    std::printf("\nMedian cycle, side by side with scipy:\n");
    for (const auto& [name, ourMicros] : collected.Medians()) {
        const auto peer = ScipyPeers().find(name);
        if (peer == ScipyPeers().end())
            continue;
        const double peerSeconds = RunScipyCase(peer->second);
        if (peerSeconds < 0) {
            std::printf("  %-24s ours %9.1f us   scipy case '%s' could not be run with %s\n", name.c_str(),
                        ourMicros, peer->second.c_str(), VQ_BENCH_PYTHON);
            allRan = false;
            continue;
        }
        const double peerMicros = peerSeconds * 1e6;
        std::printf("  %-24s ours %9.1f us   scipy %9.1f us   ratio %.1f\n", name.c_str(), ourMicros,
                    peerMicros, peerMicros / ourMicros);
    }
    return allRan;
}
