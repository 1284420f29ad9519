// The rubies and boosters of a player who clears every level with one star:
// campaigns made of the average model's one-star plays, one per level in the
// list's order, run through the achievement catalogue the way the game
// checks it after every level (at most one new tier of each achievement per
// level; the progress totals of a one-star player: one star and one more won
// level each time, the scores added up), plus the boosters won as step
// bonuses on the way, set against the booster prices.
#pragma once

#include <string>
#include <vector>

#include "game/balance/PlayResult.h"
#include "game/entity/Achievement.h"
#include "game/entity/Booster.h"
#include "game/entity/Level.h"

namespace LevelSim {

class Economy {
  public:
    struct Totals {
        float rubies = 0;          // from achievement tiers
        float tiers = 0;           // tiers earned
        float boostersWon = 0;     // step bonuses
        int startBoosters = 0;     // the stock a new player owns
        float boughtBoosters = 0;  // what the rubies buy, in packs where they reach, else singly
        int levels = 0;
        int campaigns = 0;
        std::vector<std::pair<std::string, float>> tiersByAchievement;
    };

    // Plays per level, of the model whose campaigns are summed.
    static Totals Campaigns(const std::vector<App::Entity::Level>& levels,
                            const std::vector<std::vector<int>>& stars,
                            const std::vector<std::vector<PlayResult>>& plays,
                            const std::vector<App::Entity::Achievement>& achievements,
                            const std::vector<App::Entity::Booster>& boosters);
    // The same from the shipped catalogues, as text for the report.
    static std::string Summary(const std::vector<App::Entity::Level>& levels,
                               const std::vector<std::vector<int>>& stars,
                               const std::vector<std::vector<PlayResult>>& plays);

    // The gift of the main menu: rubies at most once a local day.
    static constexpr int kGiftPerDay = 10;
    // A fair economy: the achievement rubies of a one-star campaign buy at
    // least a pack of boosters, and all its boosters (owned at the start, won
    // on the board, bought) stay under three for every four levels, so that
    // a booster remains a choice and the levels are still played.
    static constexpr float kFewestBought = 5;
    static constexpr float kMostPerLevel = 0.75f;
};

}  // namespace LevelSim
