#include "PeerComparison.h"

#include "DataConver.h"
#include "FirEngine.h"

#include <algorithm>
#include <iterator>

namespace {

// The engine's part of one design cycle: clear the buffer, design a 512-tap low-pass with
// a Hamming window, evaluate its response in dB at the 420 grid frequencies.
void BM_EngineCycle(benchmark::State& state) {
    double db[kFrequencyGridSize];
    for (auto _ : state) {
        std::fill(std::begin(CoefficientBuffer), std::end(CoefficientBuffer), 0.0);
        DesignFir(512, LowPass, 1000.0, 200.0, WindowHamming, 21.0, CoefficientBuffer, 48000.0);
        EvalResponseGrid(CoefficientBuffer, FrequencyGrid.data(), kFrequencyGridSize, db);
        benchmark::DoNotOptimize(db);
    }
}

BENCHMARK(BM_EngineCycle)->Apply(SingleCycleMedian);
const bool kEngineCyclePeer = RegisterScipyPeer("BM_EngineCycle", "engine_cycle");

} // namespace
