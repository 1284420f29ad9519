// Running plays, here or in worker processes.
#include "tools/levelsim/Simulation.h"

#include <cstdio>
#include <string>

#include "game/balance/LevelPlayer.h"
#include "tools/levelsim/WorkerProcesses.h"

namespace LevelSim {

namespace {

// Positions in the lists given to Run, not copies, so a worker can send them back as plain numbers
// and the parent can index its results with them.
struct Task {
    size_t level, model;
};

// The order is fixed, levels outside and models inside: with two levels and three unlimited
// models, task 4 is level 1 with model 1. The list is built before any fork, so all workers share
// the same numbering.
std::vector<Task> Tasks(const std::vector<App::Entity::Level>& levels, const Simulation::Options& options) {
    std::vector<Task> tasks;
    for (size_t l = 0; l < levels.size(); ++l)
        for (size_t m = 0; m < options.models.size(); ++m) {
            // A model past the end of upToLevel counts as 0, unlimited. The limit is compared with
            // the level's Id, not its place in the list.
            const int upTo = m < options.upToLevel.size() ? options.upToLevel[m] : 0;
            if (upTo > 0 && levels[l].Id() > upTo) continue;
            tasks.push_back({l, m});
        }
    return tasks;
}

// Plays the tasks whose index is `worker` modulo `workers`; each play goes to `report`.
template <class Report>
void PlayTasks(const std::vector<App::Entity::Level>& levels, const Simulation::Options& options,
               const std::vector<Task>& tasks, size_t worker, size_t workers, Report&& report) {
    LevelPlayer player;
    // With 7 tasks and 3 workers, worker 0 takes 0, 3 and 6, worker 1 takes 1 and 4, worker 2
    // takes 2 and 5. No task is shared, so all plays of a task come from one worker.
    for (size_t t = worker; t < tasks.size(); t += workers) {
        const auto& level = levels[tasks[t].level];
        const auto& model = options.models[tasks[t].model];
        for (int p = 0; p < options.plays; ++p)
            report(tasks[t], p,
                   player.Play(level, model, Simulation::PlaySeed(options.seed, level.key, model.name, p)));
    }
}

}  // namespace

std::uint64_t Simulation::PlaySeed(std::uint64_t seed, const std::string& levelKey, const std::string& model,
                                   int play) {
    // FNV-1a over the parts, then a final mix (splitmix64).
    std::uint64_t h = 1469598103934665603ULL ^ seed;
    // The closing 0xff marks where a part ends, so "ab", "c" and "a", "bc" feed different bytes
    // into the hash.
    auto add = [&h](const std::string& s) {
        for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
        h = (h ^ 0xff) * 1099511628211ULL;
    };
    add(levelKey);
    add(model);
    add(std::to_string(play));
    // Neighbouring plays differ in little more than their last digit; the mix spreads that over
    // all 64 bits. Unsigned overflow wraps, which the arithmetic relies on.
    h += 0x9e3779b97f4a7c15ULL;
    h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ULL;
    h = (h ^ (h >> 27)) * 0x94d049bb133111ebULL;
    return h ^ (h >> 31);
}

Simulation::Results Simulation::Run(const std::vector<App::Entity::Level>& levels, const Options& options) {
    Results results(levels.size(), std::vector<std::vector<PlayResult>>(options.models.size()));
    const std::vector<Task> tasks = Tasks(levels, options);
    // Slots must exist before any play arrives, since both paths below store by index. Pairs that
    // Tasks skipped stay empty.
    for (const Task& t : tasks) results[t.level][t.model].resize(static_cast<size_t>(options.plays));

    // Never more workers than tasks: 8 jobs for 3 tasks give 3. No tasks give 1, which returns at
    // once below.
    const size_t workers =
        std::max<size_t>(1, std::min<size_t>(static_cast<size_t>(options.jobs), tasks.size()));
    if (workers == 1) {
        PlayTasks(levels, options, tasks, 0, 1, [&](const Task& t, int p, const PlayResult& r) {
            results[t.level][t.model][static_cast<size_t>(p)] = r;
        });
        return results;
    }

    WorkerProcesses::Run(
        static_cast<int>(workers),
        [&](int w, const WorkerProcesses::Send& send) {
            // This runs in the child, where a write to results would not reach the parent, so each
            // play travels as text.
            PlayTasks(levels, options, tasks, static_cast<size_t>(w), workers,
                      [&](const Task& t, int p, const PlayResult& r) {
                          send(std::to_string(t.level) + ' ' + std::to_string(t.model) + ' ' +
                               std::to_string(p) + ' ' + r.ToLine());
                      });
        },
        [&](const std::string& text) -> std::string {
            size_t l = 0, m = 0;
            int p = 0, used = 0;
            // %n is not counted in the return value, so 3 means all the numbers were read. For "4
            // 1 17 ..." used becomes 7, where the play's own text starts.
            if (std::sscanf(text.c_str(), "%zu %zu %d %n", &l, &m, &p, &used) < 3 || l >= results.size() ||
                m >= results[l].size() || p < 0 || static_cast<size_t>(p) >= results[l][m].size())
                return "a worker sent a line that is not a play: \"" + text + "\"";
            results[l][m][static_cast<size_t>(p)] =
                PlayResult::FromLine(text.substr(static_cast<size_t>(used)));
            return "";
        },
        "its plays");
    return results;
}

}  // namespace LevelSim
