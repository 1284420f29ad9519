// Making and balancing generated levels, here or in worker processes.
#include "tools/levelsim/Generated.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "game/services/LevelBalancer.h"
#include "game/services/LevelGenerator.h"
#include "tools/levelsim/WorkerProcesses.h"

namespace LevelSim {

namespace {

// Finish has to run before Result and Problem are read, since they report the finished balancing.
// Both paths of Make come through here, so a level is made the same way with one worker or many.
Generated::Made Balance(int id) {
    App::Services::LevelBalancer balancer(App::Services::LevelGenerator::Make(id));
    balancer.Finish();
    return {balancer.Result(), balancer.Problem()};
}

}  // namespace

// Results are stored by offset from `first`, so their order does not depend on which worker
// answers first.
std::vector<Generated::Made> Generated::Make(int first, int count, int jobs) {
    std::vector<Made> made(static_cast<size_t>(std::max(count, 0)));
    // Never more workers than levels, and never fewer than one: 3 levels with 8 jobs give 3
    // workers, and 0 jobs give 1.
    const int workers = std::max(1, std::min(jobs, count));
    if (count <= 0) return made;
    if (workers == 1) {
        for (int i = 0; i < count; ++i) made[static_cast<size_t>(i)] = Balance(first + i);
        return made;
    }

    // Each worker balances every workers-th level and sends it back as two
    // lines: "level INDEX JSON" (the record is compact JSON, one line) and
    // "problem INDEX TEXT".
    std::vector<bool> got(made.size(), false);
    WorkerProcesses::Run(
        workers,
        [&](int w, const WorkerProcesses::Send& send) {
            // With 7 levels and 3 workers, worker 0 takes offsets 0, 3 and 6, worker 1 takes 1 and
            // 4, and worker 2 takes 2 and 5, so no offset is made twice.
            for (int i = w; i < count; i += workers) {
                const Made m = Balance(first + i);
                send("level " + std::to_string(i) + ' ' + m.level.ToJson());
                send("problem " + std::to_string(i) + ' ' + m.problem);
            }
        },
        [&](const std::string& text) -> std::string {
            const bool isLevel = text.rfind("level ", 0) == 0, isProblem = text.rfind("problem ", 0) == 0;
            // The search starts after the prefix, 6 characters for "level " and 8 for "problem ",
            // and finds the space that ends the index. In "level 12 {...}" that is position 8 and
            // the JSON starts at 9. An empty problem still has this space, so it passes and gives
            // an empty rest.
            const size_t at = text.find(' ', isLevel ? 6 : 8);
            const unsigned long index =
                isLevel || isProblem ? std::strtoul(text.c_str() + (isLevel ? 6 : 8), nullptr, 10) : 0;
            if ((!isLevel && !isProblem) || at == std::string::npos || index >= made.size())
                return "a worker sent a line that is not a level: \"" + text + "\"";
            const std::string rest = text.substr(at + 1);
            try {
                if (isLevel) {
                    made[index].level = App::Entity::Level::FromJson(rest);
                    // Marked only once FromJson has returned, so a record that throws is not
                    // counted as made.
                    got[index] = true;
                } else {
                    made[index].problem = rest;
                }
            } catch (const std::exception& e) {
                return std::string("a worker sent a level that does not read: ") + e.what();
            }
            return "";
        },
        "its levels");
    if (std::find(got.begin(), got.end(), false) != got.end())
        throw std::runtime_error("a worker left a level unmade");
    return made;
}

}  // namespace LevelSim
