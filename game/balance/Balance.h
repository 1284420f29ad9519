// What a balanced level list is, in numbers the simulator can check, and the
// star thresholds it proposes for each level.
//
// The bounds every level keeps (Problems):
// - on the first page (levels 1 to 9) the first-time model wins with at
//   least 90 % chance, without boosters;
// - the average model gets at least one star with at least 80 % chance,
//   without boosters;
// - three stars are hard but reachable: the strong model gets them with a
//   chance from 30 to 80 %;
// - the worst legal play stays under the first threshold: on a turn level
//   every turn is one success at the multiplier's floor of 1 (a player need
//   not tap a bomb, a joker pairs for no more than a pair, the extra turns and
//   x2 are luck and spending), so pairScore × turn; on a time level, nothing;
// - the star marks stand at least a ninth of the score bar apart (the level
//   screen's bar is 940 units long and a mark 90 units wide);
// and, since the models' timing may be off by as much as their ranges say
// (PlayerModel::Range), the verdicts hold at the slow end too:
// - the average model at its slow end (×1.5 its find time, the refill cue
//   least used) still wins with at least 80 % chance;
// - on the first page the first-time model at its slow end (×2) wins with
//   at least 80 % chance;
// - three stars are reachable without luck: the third threshold is at most
//   90 % of the level's top score without random bonuses (`TopScore`), and
//   the strong model gets three stars on the level with its random specials
//   and bonuses taken out (`Plain`) at least 15 % of the time.
//
// The designed curve (Target): every level has a difficulty from 0 to 1, by
// its place on its page (rising, with a breather in the middle of the page,
// the hardest last) and by its page (each page a little harder than the one
// before, and starting easier than the last one ended). Past the shipped
// pages the page's part follows `Growth`, the same figure the level
// generator grows its content by: it rises ever more slowly towards a
// ceiling it never reaches, so the curve has neither a wall (no page far
// harder than the one before) nor a plateau (no run of pages alike). The
// thresholds are
// set from the models' score samples so that the star chances follow the
// curve inside the bounds: the first threshold where the average model (and,
// on the first page, the first-time model) still reaches it easily, the
// third where the strong model gets it about half of the time, the second
// where the average model gets it now and then.
#pragma once

#include <string>
#include <vector>

#include "game/balance/LevelStats.h"
#include "game/balance/PlayResult.h"
#include "game/entity/Level.h"

namespace LevelSim {

class Balance {
  public:
    static constexpr int kPage = 9;
    static constexpr float kFirstPageWin = 0.90f;
    static constexpr float kAverageOneStar = 0.80f;
    static constexpr float kStrongThreeMin = 0.30f;
    static constexpr float kStrongThreeMax = 0.80f;
    static constexpr float kMarkGap = 1.0f / 9.0f;
    static constexpr float kSlowAverageWin = 0.80f;
    static constexpr float kSlowFirstPageWin = 0.80f;
    static constexpr float kTopShare = 0.90f;
    static constexpr float kPlainStrongThree = 0.15f;
    // The perfect player of `TopScore`: the pair's second tile tapped this
    // long after the tiles appear, every time.
    static constexpr float kPerfectFind = 0.6f;

    // The stats of one level for the models the bounds speak of; a model
    // without plays on the level has plays == 0 and is not checked. The slow
    // ones are the models at the slow end of their ranges
    // (PlayerModel::AtEnd), `strongPlain` the strong model on `Plain(level)`.
    struct Sample {
        LevelStats firstTime, average, strong;
        LevelStats firstTimeSlow{}, averageSlow{}, strongPlain{};
    };
    // The plays of the same models, from which thresholds are proposed.
    struct Plays {
        std::vector<PlayResult> firstTime, average, strong;
        std::vector<PlayResult> firstTimeSlow{}, averageSlow{}, strongPlain{};
    };

    // The highest score of the worst legal play.
    static int WorstScore(const App::Entity::Level& level);
    // The level without luck: no joker, bomb, extra turns or seconds, and no
    // booster won on the board.
    static App::Entity::Level Plain(const App::Entity::Level& level);
    // The score of a perfect play of `Plain(level)`: every pair found
    // `kPerfectFind` seconds after the tiles appear, never a wrong pick, no
    // booster (on a turn level the most the level gives without luck; on a
    // time level as fast as anyone taps).
    static int TopScore(const App::Entity::Level& level);
    // Where the marks of `stars` stand on the score bar (0..1 of its length).
    static std::vector<float> MarkPlaces(const App::Entity::Level& level, const std::vector<int>& stars);
    // Every bound the level (the `index`-th of the list, 0-based) breaks with
    // these thresholds and these stats; empty when it keeps them all. With
    // `alpha` above 0 the stats are taken as a sample: a chance bound is
    // broken only when a sample so far on the wrong side would come from a
    // level on the bound less often than `alpha` (one-sided binomial test),
    // so that a small sample fails a level that is out of bounds, not one
    // that is unlucky.
    static std::vector<std::string> Problems(const App::Entity::Level& level, size_t index,
                                             const std::vector<int>& stars, const Sample& sample,
                                             float alpha = 0);
    // P(X <= hits) for X binomial with `plays` tries of chance `p`.
    static double AtMost(int hits, int plays, double p);

    // The pages the game ships (levels 1 to 45); later ones are generated.
    static constexpr int kShippedPages = 5;
    // The difficulty of a place on its page, in thousandths: rising, a
    // breather on the fifth level, the hardest last.
    static constexpr int kPlace[kPage] = {0, 150, 300, 450, 300, 500, 650, 800, 1000};
    // How far the `page`-th page (0-based) has grown past the shipped ones,
    // in thousandths: 0 up to the last shipped page, then
    // 1000 - 8000 / (8 + pages past it), which rises ever more slowly and
    // never reaches 1000. Whole numbers, so that the generator draws the
    // same content from it everywhere.
    static constexpr int Growth(int page) {
        const int past = page > kShippedPages - 1 ? page - (kShippedPages - 1) : 0;
        return 1000 - 8000 / (8 + past);
    }
    // The designed difficulty of the `index`-th level, 0 to 1 (1 only at the
    // end of the last shipped page; the generated pages approach it).
    static float Difficulty(size_t index);
    struct Target {
        float averageOneStar, firstTimeWin, averageTwoStars, strongThree;
        // The one-star chance of the average model at its slow end.
        float slowAverageWin;
    };
    static Target TargetOf(size_t index);
    // Thresholds from the score samples of the three models (first-time may
    // be empty beyond the first page). `problem` says why no thresholds keep
    // every bound, when so (the level itself must change then).
    static std::vector<int> Propose(const App::Entity::Level& level, size_t index,
                                    const std::vector<PlayResult>& firstTime,
                                    const std::vector<PlayResult>& average,
                                    const std::vector<PlayResult>& strong, std::string& problem);
    // The bounds the nearest thresholds miss when no thresholds keep them all
    // (bits of `Propose`'s `missed`): what a level must change in.
    enum Miss : unsigned {
        kMissStrongThree = 1,  // the strong model's three stars
        kMissOneStar = 2,      // the average model's star, or its slow end's win
        kMissFirstPage = 4,    // the first-time model's win on the first page
        kMissLuck = 8,         // three stars without random bonuses
    };
    // The same with the plays at the slow ends and on the plain level, whose
    // bounds are then kept too (an empty list is not checked). `missed`, when
    // given, gets the Miss bits of the nearest thresholds (0 when `problem`
    // stays empty).
    static std::vector<int> Propose(const App::Entity::Level& level, size_t index, const Plays& plays,
                                    std::string& problem, unsigned* missed = nullptr);
};

}  // namespace LevelSim
