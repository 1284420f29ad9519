// One page of nine generated levels made and balanced on one core, as the
// level catalogue makes it: each level generated from its number and played
// by the simulated players (LevelBalancer) until its thresholds are set. The
// argument is the page (6 is the first generated one, 1111 the last). There
// is no bare program to compare this with (it draws nothing), so the figure
// is the time itself; the counters say how many plays a page takes and how
// many frames the catalogue spreads them over at its default budget.
//
//   ./build/pairhunt_bench --benchmark_filter=BM_EndlessPage
#include <benchmark/benchmark.h>

#include "game/services/LevelBalancer.h"
#include "game/services/LevelCatalogue.h"
#include "game/services/LevelGenerator.h"

namespace {

using App::Services::LevelBalancer;
using App::Services::LevelCatalogue;
using App::Services::LevelGenerator;

void BM_EndlessPage(benchmark::State& state) {
    const int page = static_cast<int>(state.range(0));
    const int first = (page - 1) * LevelGenerator::kPage + 1;
    long long plays = 0;
    for (auto _ : state) {
        plays = 0;
        for (int id = first; id < first + LevelGenerator::kPage; ++id) {
            LevelBalancer balancer(LevelGenerator::Make(id));
            plays += balancer.PlaysLeft();
            balancer.Finish();
            benchmark::DoNotOptimize(balancer.Result().stars.data());
        }
    }
    state.counters["plays"] = static_cast<double>(plays);
    const long long perFrame = LevelCatalogue().playsPerFrame;
    const long long frames = (plays + perFrame - 1) / perFrame;
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_EndlessPage)->Arg(6)->Arg(12)->Arg(112)->Arg(1111)->Unit(benchmark::kMillisecond);

}  // namespace
