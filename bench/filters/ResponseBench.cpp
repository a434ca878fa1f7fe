#include "PeerComparison.h"

#include "Channel_Response.h"
#include "DataConver.h"

namespace {

// Ten bands and two crossovers; scipy_peer.py's CHANNEL holds the same.
Channel_Chain Bench_Chain() {
    Channel_Chain chain;
    chain.Gain = -2.0;
    chain.Bands = {
        {Band_Type::Low_Shelf, 80.0, 3.0, 0.7, false}, {Band_Type::Peak, 125.0, -4.0, 2.0, false},
        {Band_Type::Peak, 250.0, 2.5, 1.4, false},     {Band_Type::Peak, 400.0, -6.0, 4.0, false},
        {Band_Type::Peak, 800.0, 1.5, 1.0, false},     {Band_Type::Peak, 1600.0, -3.0, 2.5, false},
        {Band_Type::Peak, 3150.0, 4.0, 6.0, false},    {Band_Type::Peak, 5000.0, -2.0, 1.2, false},
        {Band_Type::Peak, 8000.0, 2.0, 0.9, false},    {Band_Type::High_Shelf, 12000.0, -3.5, 0.7, false},
    };
    chain.High_Pass = {9, 60.0, false};     // BL_24
    chain.Low_Pass = {15, 16000.0, false};  // LR_48
    return chain;
}

// The channel's complex response at the 420 grid frequencies: design and evaluation.
void BM_ChannelResponse(benchmark::State& state) {
    const CResponse_Grid grid(FrequencyGrid);
    const Channel_Chain chain = Bench_Chain();
    Response response(grid.Size());
    for (auto _ : state) {
        Channel_Response(chain, grid, response);
        benchmark::DoNotOptimize(response.data());
    }
}

BENCHMARK(BM_ChannelResponse)->Apply(SingleCycleMedian);
const bool kChannelResponsePeer = RegisterScipyPeer("BM_ChannelResponse", "channel_response");

} // namespace
