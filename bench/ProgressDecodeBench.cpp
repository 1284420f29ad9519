// Reading a stored progress at start-up: Base64, decryption and the checked
// JSON reader over a record of many level entries. The time per entry stays
// the same from a hundred entries to the most a record may hold.
#include <benchmark/benchmark.h>

#include "game/entity/UserProgress.h"
#include "game/services/DataProvider.h"
#include "game/tools/AES.h"

namespace {

using App::Entity::UserLevel;
using App::Entity::UserProgress;

void BM_DecodeAStoredProgress(benchmark::State& state) {
    UserProgress progress;
    for (int i = 0; i < state.range(0); ++i)
        progress.AddUserLevel(UserLevel(std::to_string(i + 1))).score = i;
    const std::string stored = App::Tools::AES::Encrypt(progress.ToJson(), UserProgress::password);
    for (auto _ : state) benchmark::DoNotOptimize(App::Services::DataProvider::DecodeProgress(stored));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DecodeAStoredProgress)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
