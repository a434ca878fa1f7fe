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

// Median seconds per cycle of a case of the peer script, wall and CPU time; false if it failed.
bool RunScipyCase(const std::string& scipyCase, Times& seconds) {
    const std::string command = "'" VQ_BENCH_PYTHON "' '" VQ_SCIPY_PEER "' " + scipyCase + GridArguments();
    const std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), pclose);
    return pipe && std::fscanf(pipe.get(), "%lf %lf", &seconds.wall, &seconds.cpu) == 2;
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
            const double toMicros = 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            m_medians.emplace_back(run.run_name.function_name,
                                   Times{run.GetAdjustedRealTime() * toMicros, run.GetAdjustedCPUTime() * toMicros});
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

// Ratios above 1: ours is that many times faster.
bool ReportPeerComparison(const MedianCollector& collected) {
    bool allRan = true;
    std::printf("\nMedian cycle, side by side with scipy (wall / CPU time):\n");
    for (const auto& [name, ours] : collected.Medians()) {
        const auto peer = ScipyPeers().find(name);
        if (peer == ScipyPeers().end())
            continue;
        Times scipy;
        if (!RunScipyCase(peer->second, scipy)) {
            std::printf("  %-24s ours %9.1f / %9.1f us   scipy case '%s' could not be run with %s\n", name.c_str(),
                        ours.wall, ours.cpu, peer->second.c_str(), VQ_BENCH_PYTHON);
            allRan = false;
            continue;
        }
        std::printf("  %-24s ours %9.1f / %9.1f us   scipy %9.1f / %9.1f us   ratio %.2f / %.2f\n", name.c_str(),
                    ours.wall, ours.cpu, scipy.wall * 1e6, scipy.cpu * 1e6, scipy.wall * 1e6 / ours.wall,
                    scipy.cpu * 1e6 / ours.cpu);
    }
    return allRan;
}
