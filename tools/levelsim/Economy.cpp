// Campaigns through the achievement catalogue.
#include "tools/levelsim/Economy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "game/services/DataProvider.h"

namespace LevelSim {

namespace {

using App::Entity::Achievement;

// Strings sampled plays together into whole campaigns and works out what they earn and what that
// buys. For each campaign, Campaigns picks one play per level, adds it to a fresh Progress and
// asks Earned whether the next tier of each achievement is reached; the sums are then averaged and
// spent on boosters. Summary loads the catalogues, calls Campaigns and formats the totals. StarsOf
// counts the thresholds a score reaches, three at most: 200 against 100, 200, 300 gives 2. `stars`
// and `plays` are indexed by level, so they must follow the order of `levels`.
int StarsOf(int score, const std::vector<int>& stars) {
    int n = 0;
    for (size_t i = 0; i < stars.size() && i < 3; ++i) n += score >= stars[i];
    return n;
}

// Totals running through one campaign. twoStars and threeStars stay at 0 in Campaigns, which
// counts each level as won with one star.
struct Progress {
    int totalStar = 0, totalScore = 0, oneStar = 0, twoStars = 0, threeStars = 0;
};

// Some goals are held against the single play, others against the campaign's totals so far, so the
// play must be added to `p` first. Lighting is the one goal met from below: a search of 2.5 meets
// a goal of 3.
bool Earned(const Achievement& a, float goal, const PlayResult& play, const Progress& p) {
    switch (a.achievement) {
        case Achievement::Lighting:
            return play.minSearch <= goal;
        case Achievement::Reactivity:
            return static_cast<float>(play.timePairs) >= goal;
        case Achievement::Jackpot:
            return static_cast<float>(play.maxTileScore) >= goal;
        case Achievement::Astrologer:
            return static_cast<float>(p.totalStar) >= goal;
        case Achievement::Recordsman:
            return static_cast<float>(p.totalScore) >= goal;
        case Achievement::Pioneer:
            return static_cast<float>(p.oneStar) >= goal;
        case Achievement::Horoshist:
            return static_cast<float>(p.twoStars) >= goal;
        case Achievement::Genius:
            return static_cast<float>(p.threeStars) >= goal;
        case Achievement::Acrobat:
            return static_cast<float>(play.maxBonusRun) >= goal;
        case Achievement::Jeweler:
            return static_cast<float>(play.maxPairRun) >= goal;
    }
    return true;
}

}  // namespace

Economy::Totals Economy::Campaigns(const std::vector<App::Entity::Level>& levels,
                                   const std::vector<std::vector<int>>& stars,
                                   const std::vector<std::vector<PlayResult>>& plays,
                                   const std::vector<Achievement>& achievements,
                                   const std::vector<App::Entity::Booster>& boosters) {
    Totals t;
    t.levels = static_cast<int>(levels.size());
    size_t campaigns = 0;
    // There are as many campaigns as the best sampled level has plays; levels with fewer are gone
    // round again. With samples of 200 and 50, campaign 60 starts at play 10 of the second.
    for (const auto& p : plays) campaigns = std::max(campaigns, p.size());
    std::vector<float> tiersOf(achievements.size(), 0);
    for (size_t c = 0; c < campaigns; ++c) {
        Progress progress;
        // The next tier to earn for each achievement, starting over with each campaign, while
        // tiersOf adds up over all of them.
        std::vector<size_t> tier(achievements.size(), 0);
        for (size_t l = 0; l < levels.size() && l < plays.size(); ++l) {
            const auto& sample = plays[l];
            if (sample.empty()) continue;
            // The c-th one-star play of the level (counting round the sample).
            const PlayResult* chosen = nullptr;
            // Takes the first play with exactly one star from position c on, so neighbouring
            // campaigns can share a play: if only plays 2 and 5 of six qualify, campaigns 0, 1 and
            // 2 all take play 2.
            for (size_t k = 0; k < sample.size() && !chosen; ++k) {
                const PlayResult& p = sample[(c + k) % sample.size()];
                if (StarsOf(p.score, stars[l]) == 1) chosen = &p;
            }
            // Without a play of exactly one star, any win stands in for it.
            for (size_t k = 0; k < sample.size() && !chosen; ++k) {
                const PlayResult& p = sample[(c + k) % sample.size()];
                if (StarsOf(p.score, stars[l]) >= 1) chosen = &p;
            }
            // A level the sample never wins adds nothing and triggers no achievement check, but
            // the campaign still counts in the averages.
            if (!chosen) continue;
            progress.totalStar += 1;
            progress.oneStar += 1;
            progress.totalScore += chosen->score;
            t.boostersWon += static_cast<float>(chosen->boostersWon);
            for (size_t a = 0; a < achievements.size(); ++a) {
                const auto& levelsOf = achievements[a].levels;
                if (tier[a] >= levelsOf.size()) continue;
                // One test per level, not a loop, so one tier at most is gained. With goals of 5
                // and 10, a run of 12 earns the first; the second needs a later play that reaches
                // 10 as well.
                if (!Earned(achievements[a], levelsOf[tier[a]].goal, *chosen, progress)) continue;
                t.rubies += static_cast<float>(levelsOf[tier[a]].reward);
                ++tier[a];
                t.tiers += 1;
                tiersOf[a] += 1;
            }
        }
    }
    // At least 1, so that empty samples give zeros rather than a division by zero.
    const float n = static_cast<float>(std::max<size_t>(campaigns, 1));
    t.campaigns = static_cast<int>(campaigns);
    t.rubies /= n;
    t.tiers /= n;
    t.boostersWon /= n;
    for (size_t a = 0; a < achievements.size(); ++a)
        t.tiersByAchievement.emplace_back(achievements[a].key, tiersOf[a] / n);

    // What the rubies buy: packs of the cheapest booster per piece where they
    // reach, the rest one by one.
    float rubies = t.rubies;
    const App::Entity::Booster* cheapest = nullptr;
    for (const auto& b : boosters) {
        t.startBoosters += b.startCount;
        // Compares the price per piece by cross-multiplying, which avoids fractions. Against 5 for
        // 40, a pack of 12 for 84 wins, as 84 × 5 = 420 is less than 40 × 12 = 480. Equal prices
        // keep the earlier booster.
        if (b.packCount > 0 &&
            (!cheapest || b.packCost * cheapest->packCount < cheapest->packCost * b.packCount))
            cheapest = &b;
    }
    if (cheapest) {
        // The averaged rubies are spent as one purse. With 250 rubies and packs of 5 for 100, two
        // packs give 10 boosters; the 50 left buy two more at 20 each, 12 in all.
        const float packs = std::floor(rubies / static_cast<float>(cheapest->packCost));
        t.boughtBoosters = packs * static_cast<float>(cheapest->packCount);
        rubies -= packs * static_cast<float>(cheapest->packCost);
        if (cheapest->oneCost > 0)
            t.boughtBoosters += std::floor(rubies / static_cast<float>(cheapest->oneCost));
    }
    return t;
}

std::string Economy::Summary(const std::vector<App::Entity::Level>& levels,
                             const std::vector<std::vector<int>>& stars,
                             const std::vector<std::vector<PlayResult>>& plays) {
    std::vector<Achievement> achievements;
    std::vector<App::Entity::Booster> boosters;
    {
        // Not named again, but it exists while the provider loads and goes at the end of this
        // block. The two catalogues are declared outside so that they outlive it.
        engine::Engine catalogues(engine::EngineOptions{.virtualClock = true});
        App::Services::DataProvider provider;
        achievements = provider.LoadAchievementsData();
        boosters = provider.LoadBoostersData();
    }
    const Totals t = Campaigns(levels, stars, plays, achievements, boosters);
    std::string out;
    // snprintf cuts whatever exceeds 255 characters, which is why the text is appended in pieces;
    // a longer sentence needs a larger buffer.
    char line[256];
    std::snprintf(line, sizeof line,
                  "A player who clears every level with one star (%d campaigns of the average model's "
                  "one-star plays over %d levels):\n",
                  t.campaigns, t.levels);
    out += line;
    std::snprintf(line, sizeof line, "  achievements: %.1f tiers, %.0f rubies (", t.tiers, t.rubies);
    out += line;
    for (size_t i = 0; i < t.tiersByAchievement.size(); ++i) {
        std::snprintf(line, sizeof line, "%s%s %.1f", i ? ", " : "", t.tiersByAchievement[i].first.c_str(),
                      t.tiersByAchievement[i].second);
        out += line;
    }
    out += ")\n";
    std::snprintf(line, sizeof line, "  boosters won as step bonuses: %.1f; owned at the start: %d\n",
                  t.boostersWon, t.startBoosters);
    out += line;
    for (const auto& b : boosters) {
        std::snprintf(line, sizeof line, "  %-6s %3d rubies, %d for %d\n", b.key.c_str(), b.oneCost,
                      b.packCount, b.packCost);
        out += line;
    }
    const float all = static_cast<float>(t.startBoosters) + t.boostersWon + t.boughtBoosters;
    // The days come from the first booster in the catalogue, by whole-number division: a pack of
    // 100 rubies at 10 a day prints 10.
    std::snprintf(
        line, sizeof line,
        "  the achievement rubies buy %.0f boosters; with the start stock and the won ones %.0f in all, "
        "%.2f a level\n  the gift adds %d rubies a day (a pack every %d days)\n",
        t.boughtBoosters, all, t.levels ? all / static_cast<float>(t.levels) : 0.0f, kGiftPerDay,
        boosters.empty() ? 0 : boosters[0].packCost / kGiftPerDay);
    out += line;
    return out;
}

}  // namespace LevelSim
