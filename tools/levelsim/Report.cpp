// The report: plays, table, bounds, chart, thresholds and the rubies.
#include "tools/levelsim/Report.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "game/balance/Balance.h"
#include "game/balance/LevelStats.h"
#include "game/balance/PlayerModel.h"
#include "tools/levelsim/Chart.h"
#include "tools/levelsim/Economy.h"
#include "tools/levelsim/LevelFiles.h"
#include "tools/levelsim/Simulation.h"

namespace LevelSim {

namespace {

size_t ModelIndex(const std::vector<PlayerModel>& models, const std::string& name) {
    for (size_t i = 0; i < models.size(); ++i)
        if (models[i].name == name) return i;
    throw std::invalid_argument("the report needs the player model \"" + name + "\"");
}

std::string Stars(const std::vector<int>& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) out += (i ? " " : "") + std::to_string(s[i]);
    return out;
}

std::string Mechanics(const App::Entity::Level& l) {
    std::string out =
        l.type == App::Entity::Level::Time ? std::to_string(l.time) + "s" : std::to_string(l.turn) + "t";
    int tiles = 0;
    for (int v : l.field) tiles += v > 0;
    out += " " + std::to_string(tiles) + "x" + std::to_string(l.tileSize);
    if (l.hasBonus && l.bonusStartValue > 0) out += " mult";
    if (l.chanceJoker) out += " joker";
    if (l.chanceBomb) out += " bomb";
    if (l.chanceTurn || l.chanceTime) out += " +lim";
    if (l.chanceFreeze || l.chanceHelp || l.chanceX2) out += " +boost";
    if (l.booster) {
        out += " [";
        if (l.HasBooster(App::Entity::Level::Freeze)) out += "F";
        if (l.HasBooster(App::Entity::Level::Help)) out += "H";
        if (l.HasBooster(App::Entity::Level::X2)) out += "X";
        out += "]";
    }
    return out;
}

}  // namespace

int Report::Run(const Options& options) {
    std::vector<LevelFile> files = LevelFiles::Load(options.levelDir);
    if (!options.only.empty()) {
        std::vector<LevelFile> kept;
        for (const auto& key : options.only) {
            auto it = std::find_if(files.begin(), files.end(),
                                   [&](const LevelFile& f) { return f.level.key == key; });
            if (it == files.end())
                throw std::invalid_argument("no level \"" + key + "\" in " + options.levelDir.string());
            kept.push_back(*it);
        }
        files = kept;
    }
    std::vector<App::Entity::Level> levels;
    for (const auto& f : files) levels.push_back(f.level);

    Simulation::Options run;
    run.plays = options.plays;
    run.seed = options.seed;
    run.jobs = options.jobs;
    // The first-time model plays the first page: later levels meet a player
    // who has played the first.
    auto model = [&](const std::string& name) {
        for (const auto& m : options.models)
            if (m.name == name) return m;
        return PlayerModel::Named(name);
    };
    run.models = {model("first-time"), model("average"), model("strong")};
    run.upToLevel = {Balance::kPage, 0, 0};
    if (options.boosted) {
        run.models.push_back(model("boosted"));
        run.upToLevel.push_back(0);
    }
    const auto& models = run.models;
    const size_t first = ModelIndex(models, "first-time"), average = ModelIndex(models, "average"),
                 strong = ModelIndex(models, "strong");

    const auto began = std::chrono::steady_clock::now();
    const Simulation::Results results = Simulation::Run(levels, run);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    size_t playCount = 0;
    for (const auto& l : results)
        for (const auto& m : l) playCount += m.size();
    std::printf("%zu plays of %zu levels by %zu player models in %.1f s (%d workers, seed %llu)\n\n",
                playCount, levels.size(), models.size(), seconds, run.jobs,
                static_cast<unsigned long long>(run.seed));

    // The thresholds: the levels' own, or proposed from the plays.
    std::vector<std::vector<int>> thresholds;
    for (size_t l = 0; l < levels.size(); ++l) {
        // A level's place in the list is its key's: the curve is that of the whole list.
        const size_t index = static_cast<size_t>(std::max(levels[l].Id() - 1, 0));
        if (!options.calibrate) {
            thresholds.push_back(levels[l].stars);
            continue;
        }
        std::string problem;
        auto proposed = Balance::Propose(levels[l], index, results[l][first], results[l][average],
                                         results[l][strong], problem);
        std::printf("level %-3s stars %-16s -> %-16s%s%s\n", levels[l].key.c_str(),
                    Stars(levels[l].stars).c_str(), Stars(proposed).c_str(), problem.empty() ? "" : "  ",
                    problem.c_str());
        if (options.write) LevelFiles::WriteStars(files[l].path, proposed);
        thresholds.push_back(proposed);
        levels[l].stars = proposed;
    }
    if (options.calibrate) std::printf("%s\n", options.write ? "(written to the level files)\n" : "");

    std::printf("%-5s %-28s %-11s %5s %5s %5s %5s %7s %6s %6s %5s %5s\n", "level", "limit, tiles, mechanics",
                "model", "win", "1*", "2*", "3*", "score", "time", "find", "wrong", "hint");
    std::vector<std::vector<LevelStats>> stats(levels.size());
    int broken = 0;
    std::vector<std::string> problems;
    for (size_t l = 0; l < levels.size(); ++l) {
        for (size_t m = 0; m < models.size(); ++m)
            stats[l].push_back(LevelStats::Of(results[l][m], thresholds[l]));
        const std::string mechanics = Mechanics(levels[l]);
        bool firstRow = true;
        for (size_t m = 0; m < models.size(); ++m) {
            const LevelStats& s = stats[l][m];
            if (s.plays == 0) continue;
            std::printf(
                "%-5s %-28s %-11s %4.0f%% %4.0f%% %4.0f%% %4.0f%% %7.0f %5.0fs %5.1fs %5.2f %4.0f%%\n",
                firstRow ? levels[l].key.c_str() : "", firstRow ? mechanics.c_str() : "",
                models[m].name.c_str(), s.Win() * 100, s.exactly[1] * 100, s.exactly[2] * 100,
                s.exactly[3] * 100, s.medianScore, s.medianTime, s.meanSearch, s.wrongsPerPlay,
                s.hintedShare * 100);
            firstRow = false;
        }
        const size_t index = static_cast<size_t>(std::max(levels[l].Id() - 1, 0));
        const Balance::Sample sample{stats[l][first], stats[l][average], stats[l][strong]};
        for (const auto& p : Balance::Problems(levels[l], index, thresholds[l], sample)) {
            problems.push_back("level " + levels[l].key + ": " + p);
        }
        std::printf("      stars %s\n", Stars(thresholds[l]).c_str());
    }
    std::printf("\n");
    for (const auto& p : problems) std::printf("OUT OF BOUNDS  %s\n", p.c_str());
    broken = static_cast<int>(problems.size());
    if (broken == 0) std::printf("every level keeps the bounds (game/balance/Balance.h)\n");

    if (!options.chart.empty()) {
        Chart::Write(options.chart, levels, models, stats);
        std::printf("chart: %s\n", options.chart.string().c_str());
    }
    std::vector<std::vector<PlayResult>> averagePlays;
    for (const auto& l : results) averagePlays.push_back(l[average]);
    std::printf("\n%s", Economy::Summary(levels, thresholds, averagePlays).c_str());
    return broken == 0 ? 0 : 1;
}

}  // namespace LevelSim
