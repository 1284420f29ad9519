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
#include "tools/levelsim/Generated.h"
#include "tools/levelsim/LevelFiles.h"
#include "tools/levelsim/Simulation.h"

namespace LevelSim {

namespace {

// The one-sided test a generated level's sample is judged by (Balance::Problems).
constexpr float kGeneratedAlpha = 0.005f;

// The first model with exactly this name wins. A missing name throws, and since Run looks up its
// indices before it simulates, a misnamed model stops the report before time is spent on plays.
size_t ModelIndex(const std::vector<PlayerModel>& models, const std::string& name) {
    for (size_t i = 0; i < models.size(); ++i)
        if (models[i].name == name) return i;
    throw std::invalid_argument("the report needs the player model \"" + name + "\"");
}

// Joins the numbers with single spaces and none at the ends: 100, 200, 300 gives "100 200 300",
// and an empty list gives an empty string.
std::string Stars(const std::vector<int>& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) out += (i ? " " : "") + std::to_string(s[i]);
    return out;
}

// Builds the short text of the table's second column. A timed level of 60 seconds with 36 tiles of
// size 3 and jokers reads "60s 36x3 joker"; a level of another type shows its turns with "t". The
// column is padded to 28 characters but not cut, so a longer text pushes the rest of its row to
// the right.
std::string Mechanics(const App::Entity::Level& l) {
    std::string out =
        l.type == App::Entity::Level::Time ? std::to_string(l.time) + "s" : std::to_string(l.turn) + "t";
    int tiles = 0;
    // Only cells above zero count as tiles; zero and negative cells add nothing.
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

// Levels, thresholds, plays and statistics are all indexed by the same position `l`, with the
// shipped levels first and the generated ones after them. Anything that reorders or drops a level
// has to do so before the simulation, or the lists no longer match. Returns 0 when no level breaks
// a bound and 1 otherwise; notes about near bounds and from the balancer do not change that.
int Report::Run(const Options& options) {
    std::vector<LevelFile> files = LevelFiles::Load(options.levelDir);
    if (!options.only.empty()) {
        std::vector<LevelFile> kept;
        for (const auto& key : options.only) {
            auto it = std::find_if(files.begin(), files.end(),
                                   [&](const LevelFile& f) { return f.level.key == key; });
            if (it == files.end())
                throw std::invalid_argument("no level \"" + key + "\" in " + options.levelDir.string());
            // The kept levels follow the order in which the keys were asked for, not that of the
            // folder, and a key given twice is kept twice.
            kept.push_back(*it);
        }
        // The file list is narrowed along with the levels, because the thresholds are later
        // written to `files[l].path` by the same index.
        files = kept;
    }
    std::vector<App::Entity::Level> levels;
    for (const auto& f : files) levels.push_back(f.level);
    // Taken before generated levels are appended. Below this count an index also names a level
    // file; from it on there is no file to write to.
    const size_t shippedCount = levels.size();
    // The generated levels, balanced by the game's own balancer; the levels
    // it could not balance with every margin are named with its reason.
    std::vector<std::string> unbalanced;
    if (options.generated > 0) {
        int last = 0;
        // Numbering goes on from the highest number loaded, not from how many were loaded: with
        // only levels 3 and 7 the first generated one is 8, and with none it is 1.
        for (const auto& l : levels) last = std::max(last, l.Id());
        const auto began = std::chrono::steady_clock::now();
        const auto made = Generated::Make(last + 1, options.generated, options.jobs);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        for (const auto& m : made) {
            levels.push_back(m.level);
            if (!m.problem.empty()) unbalanced.push_back("level " + m.level.key + ": " + m.problem);
        }
        std::printf("levels %d to %d generated and balanced by the game's balancer in %.2f s (%d workers)\n",
                    last + 1, last + options.generated, seconds, options.jobs);
    }

    Simulation::Options run;
    run.plays = options.plays;
    run.seed = options.seed;
    run.jobs = options.jobs;
    // The first-time model plays the first page: later levels meet a player
    // who has played the first. Each model also plays at both ends of its
    // range (the bands of the curve, the verdicts at the slow end). Models
    // fitted to play records (--fit) stand in for the named ones.
    auto model = [&](const std::string& name) {
        for (const auto& m : options.models)
            if (m.name == name) return m;
        return PlayerModel::Named(name);
    };
    using End = PlayerModel::End;
    // The three middles are resolved first and the slow and fast ends are derived from them, so a
    // fitted model moves its whole range and not just its middle.
    const PlayerModel firstModel = model("first-time");
    const PlayerModel averageModel = model("average");
    const PlayerModel strongModel = model("strong");
    run.models = {firstModel,
                  averageModel,
                  strongModel,
                  firstModel.AtEnd(End::Slow),
                  firstModel.AtEnd(End::Fast),
                  averageModel.AtEnd(End::Slow),
                  averageModel.AtEnd(End::Fast),
                  strongModel.AtEnd(End::Slow),
                  strongModel.AtEnd(End::Fast)};
    // One entry for each model, in the order of `run.models` above. The three first-time entries
    // (the middle and both ends) stop at the first page, while 0 sets no limit. A model added to
    // one list needs its entry at the same place in the other.
    run.upToLevel = {Balance::kPage, 0, 0, Balance::kPage, Balance::kPage, 0, 0, 0, 0};
    if (options.boosted) {
        run.models.push_back(model("boosted"));
        run.upToLevel.push_back(0);
    }
    const auto& models = run.models;
    const size_t first = ModelIndex(models, "first-time"), average = ModelIndex(models, "average"),
                 strong = ModelIndex(models, "strong");
    const size_t firstSlow = ModelIndex(models, "first-time slow"),
                 firstFast = ModelIndex(models, "first-time fast");
    const size_t averageSlow = ModelIndex(models, "average slow"),
                 averageFast = ModelIndex(models, "average fast");
    const size_t strongSlow = ModelIndex(models, "strong slow"),
                 strongFast = ModelIndex(models, "strong fast");
    // The shown rows: the middles of the ranges (and the booster user).
    std::vector<size_t> shown = {first, average, strong};
    // The booster user has to stay last in this list, since the chart takes it with
    // `shown.back()`.
    if (options.boosted) shown.push_back(ModelIndex(models, "boosted"));

    // The strong model on the levels without luck: is three stars reachable?
    Simulation::Options plainRun = run;
    // A copy, so the luckless plays use the same seed, play count and workers as the main run.
    // With the strong model alone in it, its plays are always found at model index 0.
    plainRun.models = {strongModel};
    plainRun.upToLevel = {0};
    std::vector<App::Entity::Level> plainLevels;
    for (const auto& l : levels) plainLevels.push_back(Balance::Plain(l));

    const auto began = std::chrono::steady_clock::now();
    const Simulation::Results results = Simulation::Run(levels, run);
    const Simulation::Results plainResults = Simulation::Run(plainLevels, plainRun);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    size_t playCount = 0;
    // Counts the plays that were made instead of multiplying levels by models, because the
    // first-time models do not play every level.
    for (const auto* r : {&results, &plainResults})
        for (const auto& l : *r)
            for (const auto& m : l) playCount += m.size();
    // The strong model on the luckless levels counts as one more player model, hence the added
    // one. The rate falls back to 0 when no time was measured, which avoids a division by zero.
    std::printf(
        "%zu plays of %zu levels by %zu player models in %.2f s, %.0f plays/s (%d workers, seed %llu)\n\n",
        playCount, levels.size(), models.size() + 1, seconds,
        seconds > 0 ? static_cast<double>(playCount) / seconds : 0.0, run.jobs,
        static_cast<unsigned long long>(run.seed));
    // Gathers what a threshold proposal is based on: the three middles, two slow ends and the
    // luckless plays. The fast ends are left out; they serve the curve and the chart.
    auto playsOf = [&](size_t l) {
        return Balance::Plays{.firstTime = results[l][first],
                              .average = results[l][average],
                              .strong = results[l][strong],
                              .firstTimeSlow = results[l][firstSlow],
                              .averageSlow = results[l][averageSlow],
                              .strongPlain = plainResults[l][0]};
    };

    // The thresholds: the levels' own, or proposed from the plays.
    std::vector<std::vector<int>> thresholds;
    for (size_t l = 0; l < levels.size(); ++l) {
        // A level's place in the list is its key's: the curve is that of the whole list.
        const size_t index = static_cast<size_t>(std::max(levels[l].Id() - 1, 0));
        // Generated levels keep the thresholds the balancer gave them even when calibrating. This
        // test also keeps the write below from indexing `files` past its end.
        if (!options.calibrate || l >= shippedCount) {
            thresholds.push_back(levels[l].stars);
            continue;
        }
        std::string problem;
        auto proposed = Balance::Propose(levels[l], index, playsOf(l), problem);
        std::printf("level %-3s stars %-16s -> %-16s%s%s\n", levels[l].key.c_str(),
                    Stars(levels[l].stars).c_str(), Stars(proposed).c_str(), problem.empty() ? "" : "  ",
                    problem.c_str());
        // A problem with the proposal is printed beside it but does not hold it back: it is
        // written when asked for, and the rest of the report uses it either way.
        if (options.write) LevelFiles::WriteStars(files[l].path, proposed);
        thresholds.push_back(proposed);
        // The level gets the new thresholds too, so that the checks, the chart and other code
        // handed the level see the same values as `thresholds`.
        levels[l].stars = proposed;
    }
    if (options.calibrate) std::printf("%s\n", options.write ? "(written to the level files)\n" : "");

    std::printf("%-5s %-28s %-11s %5s %5s %5s %5s %7s %6s %6s %5s %5s\n", "level", "limit, tiles, mechanics",
                "model", "win", "1*", "2*", "3*", "score", "time", "find", "wrong", "hint");
    std::vector<std::vector<LevelStats>> stats(levels.size());
    std::vector<LevelStats> plainStats;
    int broken = 0;
    std::vector<std::string> problems, nearBounds;
    for (size_t l = 0; l < levels.size(); ++l) {
        // Statistics are made for every model, including those without a row in the table and
        // those with no plays here, so that the model indices stay valid for the checks, the curve
        // and the chart.
        for (size_t m = 0; m < models.size(); ++m)
            stats[l].push_back(LevelStats::Of(results[l][m], thresholds[l]));
        plainStats.push_back(LevelStats::Of(plainResults[l][0], thresholds[l]));
        const std::string mechanics = Mechanics(levels[l]);
        bool firstRow = true;
        for (size_t m : shown) {
            const LevelStats& s = stats[l][m];
            // Beyond the first page the first-time model has no plays and gets no row. The level's
            // key and mechanics then go on the next row printed, which is why `firstRow` is
            // cleared after printing and not by position.
            if (s.plays == 0) continue;
            std::printf(
                "%-5s %-28s %-11s %4.0f%% %4.0f%% %4.0f%% %4.0f%% %7.0f %5.0fs %5.1fs %5.2f %4.0f%%\n",
                firstRow ? levels[l].key.c_str() : "", firstRow ? mechanics.c_str() : "",
                models[m].name.c_str(), s.Win() * 100, s.exactly[1] * 100, s.exactly[2] * 100,
                s.exactly[3] * 100, s.medianScore, s.medianTime, s.meanSearch, s.wrongsPerPlay,
                s.hintedShare * 100);
            firstRow = false;
        }
        // Level 1 has index 0. The clamp keeps a number below 1 from wrapping round to a huge
        // unsigned index.
        const size_t index = static_cast<size_t>(std::max(levels[l].Id() - 1, 0));
        // Filled by position: the three middles, first-time slow, average slow, then strong
        // without luck. This is the order `playsOf` names, and swapping two entries would still
        // compile.
        const Balance::Sample sample{stats[l][first],     stats[l][average],     stats[l][strong],
                                     stats[l][firstSlow], stats[l][averageSlow], plainStats[l]};
        if (l < shippedCount) {
            for (const auto& p : Balance::Problems(levels[l], index, thresholds[l], sample))
                problems.push_back("level " + levels[l].key + ": " + p);
        } else {
            // A generated level's thresholds come from the balancer's own
            // plays; these are another sample of it, so a chance a little on
            // the wrong side of a bound is out of bounds only when a level on
            // the bound would seldom give it (as the balance test judges).
            for (const auto& p : Balance::Problems(levels[l], index, thresholds[l], sample, kGeneratedAlpha))
                problems.push_back("level " + levels[l].key + ": " + p);
            // The same check without the lenient level of the test. Its findings are listed as
            // near a bound only when there are more of them than the lenient check gave, so a
            // level on which both agree adds nothing here.
            const auto strict = Balance::Problems(levels[l], index, thresholds[l], sample);
            if (strict.size() >
                Balance::Problems(levels[l], index, thresholds[l], sample, kGeneratedAlpha).size())
                for (const auto& p : strict) nearBounds.push_back("level " + levels[l].key + ": " + p);
        }
        std::printf("      stars %s\n", Stars(thresholds[l]).c_str());
    }

    // The curve with its uncertainty: each chance at the middle of the
    // model's range and, in brackets, at its slow and fast ends.
    std::printf(
        "\nthe curve: chance at the middle of the range [slow end, fast end]; 3* / top: the third threshold "
        "against the top score without luck; plain: strong's 3* without luck\n");
    std::printf("%-5s %-19s %-19s %-19s %-19s %6s %6s\n", "level", "first-time win", "average win",
                "average 2*", "strong 3*", "3*/top", "plain");
    // `at` is the number of stars to reach at least, so 1 means a win. Chances of 0.85, 0.70 and
    // 0.95 give " 85% [ 70,  95]", with the slow end first. A model that did not play the level
    // gives "-" instead of a misleading 0%.
    auto band = [](const LevelStats& mid, const LevelStats& lo, const LevelStats& hi, size_t at) {
        if (mid.plays == 0) return std::string("-");
        char text[40];
        std::snprintf(text, sizeof text, "%3.0f%% [%3.0f, %3.0f]", mid.atLeast[at] * 100,
                      lo.atLeast[at] * 100, hi.atLeast[at] * 100);
        return std::string(text);
    };
    for (size_t l = 0; l < levels.size(); ++l) {
        const auto& s = stats[l];
        // The third threshold is shown as a share of this score: 900 against a top of 1200 gives
        // 75%. A top of zero or less prints 0% instead of dividing by it.
        const int top = Balance::TopScore(levels[l]);
        std::printf("%-5s %-19s %-19s %-19s %-19s %5.0f%% %5.0f%%\n", levels[l].key.c_str(),
                    band(s[first], s[firstSlow], s[firstFast], 1).c_str(),
                    band(s[average], s[averageSlow], s[averageFast], 1).c_str(),
                    band(s[average], s[averageSlow], s[averageFast], 2).c_str(),
                    band(s[strong], s[strongSlow], s[strongFast], 3).c_str(),
                    top > 0 ? 100.0 * thresholds[l][2] / top : 0.0, plainStats[l].atLeast[3] * 100);
    }
    std::printf("\n");
    for (const auto& p : problems) std::printf("OUT OF BOUNDS  %s\n", p.c_str());
    // Only these problems decide the exit code; the two lists printed after them are for
    // information.
    broken = static_cast<int>(problems.size());
    if (broken == 0) std::printf("every level keeps the bounds (game/balance/Balance.h)\n");
    for (const auto& n : nearBounds) std::printf("NEAR A BOUND  %s\n", n.c_str());
    for (const auto& u : unbalanced) std::printf("BALANCER      %s\n", u.c_str());
    if (options.generated > 0) {
        // The curve page by page: the designed difficulty and what the models
        // measure, so that a wall or a plateau shows in numbers too.
        std::printf("\npage means: designed difficulty, average 1* and 2*, strong 3*\n");
        for (size_t from = 0; from < levels.size(); from += Balance::kPage) {
            // The last page may be short, so the means divide by the levels it really holds. That
            // number is never zero, as `from` is below the number of levels.
            const size_t to = std::min(levels.size(), from + Balance::kPage);
            float d = 0, one = 0, two = 0, three = 0;
            for (size_t l = from; l < to; ++l) {
                // Pages are cut by place in the list, but the designed difficulty follows the
                // level's own number, so it stays right when only some levels were picked.
                d += Balance::Difficulty(static_cast<size_t>(std::max(levels[l].Id() - 1, 0)));
                one += stats[l][average].atLeast[1];
                two += stats[l][average].atLeast[2];
                three += stats[l][strong].atLeast[3];
            }
            const auto n = static_cast<float>(to - from);
            // The mark depends on the page's first level: a page that begins with shipped levels
            // and ends with generated ones is not marked.
            std::printf("page %-3zu levels %3s-%-4s %5.3f %5.0f%% %5.0f%% %5.0f%%%s\n",
                        from / Balance::kPage + 1, levels[from].key.c_str(), levels[to - 1].key.c_str(),
                        d / n, one / n * 100, two / n * 100, three / n * 100,
                        from >= shippedCount ? "  generated" : "");
        }
    }

    if (!options.chart.empty()) {
        std::vector<Chart::Series> series = {{models[first].name, {}, {}, {}},
                                             {models[average].name, {}, {}, {}},
                                             {models[strong].name, {}, {}, {}}};
        // Rows follow the order of `series` above, and columns are middle, slow end and fast end;
        // the loop below relies on both.
        const size_t ends[3][3] = {{first, firstSlow, firstFast},
                                   {average, averageSlow, averageFast},
                                   {strong, strongSlow, strongFast}};
        for (size_t l = 0; l < levels.size(); ++l)
            for (size_t k = 0; k < 3; ++k) {
                series[k].middle.push_back(stats[l][ends[k][0]]);
                series[k].slow.push_back(stats[l][ends[k][1]]);
                series[k].fast.push_back(stats[l][ends[k][2]]);
            }
        if (options.boosted) {
            Chart::Series boosted{"boosted", {}, {}, {}};
            // The booster user was run only at the middle of its range, so its slow and fast lists
            // stay empty.
            for (size_t l = 0; l < levels.size(); ++l) boosted.middle.push_back(stats[l][shown.back()]);
            series.push_back(boosted);
        }
        Chart::Write(options.chart, levels, series);
        std::printf("chart: %s\n", options.chart.string().c_str());
    }
    // The economy of the shipped list: what clearing it gives.
    std::vector<std::vector<PlayResult>> averagePlays;
    // Generated levels are left out here and in the two slices below, so the three lists handed to
    // the economy have the same length and order.
    for (size_t l = 0; l < shippedCount; ++l) averagePlays.push_back(results[l][average]);
    const std::vector<App::Entity::Level> shipped(levels.begin(),
                                                  levels.begin() + static_cast<long>(shippedCount));
    const std::vector<std::vector<int>> shippedThresholds(
        thresholds.begin(), thresholds.begin() + static_cast<long>(shippedCount));
    std::printf("\n%s", Economy::Summary(shipped, shippedThresholds, averagePlays).c_str());
    return broken == 0 ? 0 : 1;
}

}  // namespace LevelSim
