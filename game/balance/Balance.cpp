// The bounds, the designed curve and the proposed thresholds.
#include "game/balance/Balance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/balance/QuickChance.h"
#include "game/model/LevelPlay.h"

namespace LevelSim {

namespace {

std::string Percent(float p) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.0f %%", p * 100);
    return buffer;
}

// Thresholds a player reads easily: steps of 5 below 500, 10 below 2000, 25 beyond.
int Step(float score) {
    return score < 500 ? 5 : score < 2000 ? 10 : 25;
}
int Down(float score) {
    const int step = Step(score);
    return static_cast<int>(std::floor(score / static_cast<float>(step))) * step;
}
int Up(float score) {
    const int step = Step(score);
    return static_cast<int>(std::ceil(score / static_cast<float>(step))) * step;
}

// The scores of a sample in rising order, to count quickly how many reach a threshold.
class Reach {
  public:
    explicit Reach(const std::vector<PlayResult>& plays) {
        for (const auto& p : plays) _scores.push_back(p.score);
        std::sort(_scores.begin(), _scores.end());
    }
    bool Empty() const { return _scores.empty(); }
    // The share of the plays that score `threshold` or more.
    float Of(int threshold) const {
        if (_scores.empty()) return 0;
        const auto below = std::lower_bound(_scores.begin(), _scores.end(), threshold) - _scores.begin();
        return 1.0f - static_cast<float>(below) / static_cast<float>(_scores.size());
    }
    int Min() const { return _scores.empty() ? 0 : _scores.front(); }
    int Max() const { return _scores.empty() ? 0 : _scores.back(); }

  private:
    std::vector<int> _scores;
};

// Round thresholds from `low` to `high`: every number a player reads easily.
std::vector<int> Candidates(int low, int high) {
    std::vector<int> out;
    for (int t = std::max(Step(static_cast<float>(low)), Up(static_cast<float>(low))); t <= high;
         t += Step(static_cast<float>(t)))
        out.push_back(t);
    return out;
}

// The round threshold whose reach comes nearest `chance`.
int Nearest(const Reach& reach, float chance) {
    int best = 0;
    float miss = 2;
    for (int t : Candidates(reach.Min(), reach.Max() + 1)) {
        const float m = std::abs(reach.Of(t) - chance);
        if (m < miss - 1e-6f) {
            miss = m;
            best = t;
        }
    }
    return best;
}

}  // namespace

int Balance::WorstScore(const App::Entity::Level& level) {
    return level.type == App::Entity::Level::Turn ? level.pairScore * level.turn : 0;
}

App::Entity::Level Balance::Plain(const App::Entity::Level& level) {
    App::Entity::Level plain = level;
    plain.chanceJoker = plain.chanceBomb = plain.chanceTurn = plain.chanceTime = 0;
    plain.chanceFreeze = plain.chanceHelp = plain.chanceX2 = 0;
    return plain;
}

int Balance::TopScore(const App::Entity::Level& level) {
    using App::Model::LevelPlay;
    const App::Entity::Level plain = Plain(level);
    // Any board does: without luck the score depends on the timing alone.
    QuickChance chance(1);
    LevelPlay play(plain, chance);
    double now = 0, shown = 0;
    LevelPlay::Observer observer;
    observer.showTiles = [&] { shown = now; };
    play.SetObserver(std::move(observer));
    auto advance = [&](double until) {
        while (!play.IsOver() && now < until) {
            now = std::min(until, play.NextEvent(now));
            play.Update(now);
        }
        if (!play.IsOver() && now < until) now = until;
    };
    constexpr double frame = 1.0 / 60;
    play.Begin(now);
    // A play ends by its turns or its seconds; the guard keeps a level that
    // has neither (refused by the level check) from running on.
    for (int steps = 0; !play.IsOver() && steps < 100000; ++steps) {
        if (!play.Idle()) {
            const double next = play.NextEvent(now);
            if (next == LevelPlay::kNever) break;
            advance(next);
            continue;
        }
        const std::vector<int> slots = play.GetBoard().HintSlots();
        if (slots.size() != 2) break;
        advance(shown + kPerfectFind - frame);
        if (!play.Idle()) continue;
        play.Tap(slots[0], now);
        advance(now + frame);
        if (!play.Idle()) continue;
        play.Tap(slots[1], now);
        advance(now + frame);
    }
    return play.ScoreValue();
}

std::vector<float> Balance::MarkPlaces(const App::Entity::Level& level, const std::vector<int>& stars) {
    // As the score bar scales itself: the level's top score, or 1.1 × the third threshold.
    const float top = level.maxScore != 0 ? static_cast<float>(level.maxScore)
                                          : 1.1f * static_cast<float>(stars.size() > 2 ? stars[2] : 0);
    std::vector<float> places;
    for (int s : stars) places.push_back(top > 0 ? static_cast<float>(s) / top : 0);
    return places;
}

double Balance::AtMost(int hits, int plays, double p) {
    if (hits < 0) return 0;
    if (hits >= plays) return 1;
    // Summed in logarithms: lgamma keeps the binomial coefficients finite.
    double sum = 0;
    for (int k = 0; k <= hits; ++k) {
        const double log = std::lgamma(plays + 1.0) - std::lgamma(k + 1.0) - std::lgamma(plays - k + 1.0) +
                           k * std::log(p) + (plays - k) * std::log1p(-p);
        sum += std::exp(log);
    }
    return std::min(sum, 1.0);
}

std::vector<std::string> Balance::Problems(const App::Entity::Level& level, size_t index,
                                           const std::vector<int>& stars, const Sample& sample, float alpha) {
    std::vector<std::string> problems;
    if (stars.size() != 3) return {"stars: needs three thresholds"};
    const int worst = WorstScore(level);
    if (stars[0] <= worst)
        problems.push_back("the worst legal play (" + std::to_string(worst) + ") reaches the first star (" +
                           std::to_string(stars[0]) + ")");
    const auto places = MarkPlaces(level, stars);
    for (size_t i = 1; i < 3; ++i)
        if (places[i] - places[i - 1] < kMarkGap - 1e-4f)
            problems.push_back("star marks " + std::to_string(i) + " and " + std::to_string(i + 1) +
                               " stand " + Percent(places[i] - places[i - 1]) + " of the bar apart");

    // A chance below the bound `low`: plainly, or beyond what a sample of a level on the bound gives.
    auto below = [alpha](const LevelStats& s, float chance, float low) {
        if (alpha <= 0) return chance < low;
        const int hits = static_cast<int>(std::lround(chance * static_cast<float>(s.plays)));
        return AtMost(hits, s.plays, low) < alpha;
    };
    auto above = [alpha](const LevelStats& s, float chance, float high) {
        if (alpha <= 0) return chance > high;
        const int misses = static_cast<int>(std::lround((1 - chance) * static_cast<float>(s.plays)));
        return AtMost(misses, s.plays, 1 - high) < alpha;
    };
    if (index < static_cast<size_t>(kPage) && sample.firstTime.plays > 0 &&
        below(sample.firstTime, sample.firstTime.Win(), kFirstPageWin))
        problems.push_back("the first-time model wins " + Percent(sample.firstTime.Win()) + " (at least " +
                           Percent(kFirstPageWin) + " on the first page)");
    if (sample.average.plays > 0 && below(sample.average, sample.average.atLeast[1], kAverageOneStar))
        problems.push_back("the average model gets a star " + Percent(sample.average.atLeast[1]) +
                           " (at least " + Percent(kAverageOneStar) + ")");
    if (sample.strong.plays > 0) {
        const float three = sample.strong.atLeast[3];
        if (below(sample.strong, three, kStrongThreeMin) || above(sample.strong, three, kStrongThreeMax))
            problems.push_back("the strong model gets three stars " + Percent(three) + " (" +
                               Percent(kStrongThreeMin) + " to " + Percent(kStrongThreeMax) + ")");
    }
    // The verdicts at the slow ends of the models' ranges.
    if (sample.averageSlow.plays > 0 && below(sample.averageSlow, sample.averageSlow.Win(), kSlowAverageWin))
        problems.push_back("the average model at its slow end wins " + Percent(sample.averageSlow.Win()) +
                           " (at least " + Percent(kSlowAverageWin) + ")");
    if (index < static_cast<size_t>(kPage) && sample.firstTimeSlow.plays > 0 &&
        below(sample.firstTimeSlow, sample.firstTimeSlow.Win(), kSlowFirstPageWin))
        problems.push_back("the first-time model at its slow end wins " +
                           Percent(sample.firstTimeSlow.Win()) + " (at least " + Percent(kSlowFirstPageWin) +
                           " on the first page)");
    // Three stars without luck.
    const int top = TopScore(level);
    if (static_cast<float>(stars[2]) > kTopShare * static_cast<float>(top))
        problems.push_back("three stars need " + std::to_string(stars[2]) + ", more than " +
                           Percent(kTopShare) + " of the level's top score without luck (" +
                           std::to_string(top) + ")");
    if (sample.strongPlain.plays > 0 &&
        below(sample.strongPlain, sample.strongPlain.atLeast[3], kPlainStrongThree))
        problems.push_back("without random bonuses the strong model gets three stars " +
                           Percent(sample.strongPlain.atLeast[3]) + " (at least " +
                           Percent(kPlainStrongThree) + ")");
    return problems;
}

float Balance::Difficulty(size_t index) {
    const size_t page = index / kPage;
    const float place = static_cast<float>(kPlace[index % kPage]) / 1000.0f;
    if (page < static_cast<size_t>(kShippedPages)) {
        // The shipped pages, whose thresholds were set on this.
        const float d = 0.12f * static_cast<float>(page) + 0.55f * place;
        return std::clamp(d, 0.0f, 1.0f);
    }
    // A generated page starts easier than the last one ended (its start
    // stays below 0.9, its end above) and ends a little below 1; both ends
    // rise with the page's growth, the start more (the page's mean climbs
    // from 0.75 towards 0.95, its span narrows), and neither reaches its
    // ceiling. The first generated page's mean is just above the last
    // shipped one's (0.73).
    const float growth = static_cast<float>(Growth(static_cast<int>(page))) / 1000.0f;
    const float start = 0.58f + 0.32f * growth;
    const float end = 0.90f + 0.10f * growth;
    return start + (end - start) * place;
}

Balance::Target Balance::TargetOf(size_t index) {
    const float d = Difficulty(index);
    return {.averageOneStar = 0.97f - 0.08f * d,
            .firstTimeWin = 0.975f,
            .averageTwoStars = 0.62f - 0.34f * d,
            .strongThree = 0.70f - 0.30f * d,
            .slowAverageWin = 0.95f - 0.08f * d};
}

std::vector<int> Balance::Propose(const App::Entity::Level& level, size_t index,
                                  const std::vector<PlayResult>& firstTime,
                                  const std::vector<PlayResult>& average,
                                  const std::vector<PlayResult>& strong, std::string& problem) {
    return Propose(level, index, Plays{.firstTime = firstTime, .average = average, .strong = strong},
                   problem);
}

std::vector<int> Balance::Propose(const App::Entity::Level& level, size_t index, const Plays& plays,
                                  std::string& problem, unsigned* missed) {
    if (missed) *missed = 0;
    const Target target = TargetOf(index);
    const Reach first(plays.firstTime), avg(plays.average), top(plays.strong);
    const Reach firstSlow(plays.firstTimeSlow), avgSlow(plays.averageSlow), plain(plays.strongPlain);
    const bool firstPage = index < static_cast<size_t>(kPage) && !first.Empty();
    const bool slow = !avgSlow.Empty();
    const int worst = WorstScore(level);
    // Three stars need no luck: at most this much.
    const float most = kTopShare * static_cast<float>(TopScore(level));
    // The first threshold as the targets want it (for the slow end of the
    // average model when it played); the marks may push it lower.
    int wanted = slow ? Nearest(avgSlow, target.slowAverageWin) : Nearest(avg, target.averageOneStar);
    if (firstPage) wanted = std::min(wanted, Nearest(first, target.firstTimeWin));
    if (firstPage && !firstSlow.Empty())
        wanted = std::min(wanted, Nearest(firstSlow, kSlowFirstPageWin + 0.1f));

    // Every third and second threshold is tried; the first follows from the
    // second. The chances stay a margin inside the bounds (a smaller sample
    // must find them inside too), and the result is the nearest to the
    // targets, one star counting three times, three stars twice.
    constexpr float margin = 0.06f;
    float bestCost = 1e9f;
    std::vector<int> best;
    std::vector<int> fallback;
    float fallbackCost = 1e9f;
    std::string fallbackWhy;
    unsigned fallbackMissed = 0;
    const std::vector<int> all = Candidates(std::min(avg.Min(), top.Min()), top.Max() + 1);
    for (int t3 : all) {
        if (static_cast<float>(t3) > most) break;
        const float three = top.Of(t3);
        const float bar =
            level.maxScore != 0 ? static_cast<float>(level.maxScore) : 1.1f * static_cast<float>(t3);
        const float gap = kMarkGap * bar;
        for (int t2 : all) {
            if (static_cast<float>(t3 - t2) < gap) break;
            const int t1 = std::min(wanted, Down(static_cast<float>(t2) - gap));
            if (t1 <= worst) continue;
            const float one = avg.Of(t1), two = avg.Of(t2);
            const float slowOne = slow ? avgSlow.Of(t1) : one;
            const float oneTarget = slow ? target.slowAverageWin : target.averageOneStar;
            const float cost = 2 * (three - target.strongThree) * (three - target.strongThree) +
                               (two - target.averageTwoStars) * (two - target.averageTwoStars) +
                               3 * (slowOne - oneTarget) * (slowOne - oneTarget);
            // A star is earned: beyond the first page (where it is set for the
            // first-time player) the first mark does not drop so low that
            // (nearly) every play of the average model's slow end reaches it.
            // What keeps these thresholds from the bounds' margins, in words.
            auto misses = [&](unsigned& bits) {
                std::string why;
                bits = 0;
                auto add = [&](bool kept, unsigned bit, const std::string& text) {
                    if (kept) return;
                    bits |= bit;
                    why += (why.empty() ? "" : "; ") + text;
                };
                add(three >= kStrongThreeMin + margin && three <= kStrongThreeMax - margin, kMissStrongThree,
                    "strong 3* " + Percent(three));
                add(one >= kAverageOneStar + margin, kMissOneStar, "average 1* " + Percent(one));
                add(firstPage || slowOne <= oneTarget + 0.04f, kMissOneStar,
                    "average slow 1* too easy " + Percent(slowOne));
                add(!slow || slowOne >= kSlowAverageWin + margin, kMissOneStar,
                    "average slow 1* " + Percent(slowOne));
                add(!firstPage || first.Of(t1) >= kFirstPageWin + margin / 2, kMissFirstPage,
                    "first-time win " + Percent(first.Of(t1)));
                add(!firstPage || firstSlow.Empty() || firstSlow.Of(t1) >= kSlowFirstPageWin + margin / 2,
                    kMissFirstPage, "first-time slow win " + Percent(firstSlow.Of(t1)));
                add(plain.Empty() || plain.Of(t3) >= kPlainStrongThree + margin / 2, kMissLuck,
                    "strong 3* without luck " + Percent(plain.Of(t3)));
                return why;
            };
            const bool inside =
                three >= kStrongThreeMin + margin && three <= kStrongThreeMax - margin &&
                one >= kAverageOneStar + margin && (firstPage || slowOne <= oneTarget + 0.04f) &&
                (!slow || slowOne >= kSlowAverageWin + margin) &&
                (!firstPage || first.Of(t1) >= kFirstPageWin + margin / 2) &&
                (!firstPage || firstSlow.Empty() || firstSlow.Of(t1) >= kSlowFirstPageWin + margin / 2) &&
                (plain.Empty() || plain.Of(t3) >= kPlainStrongThree + margin / 2);
            if (inside && cost < bestCost) {
                bestCost = cost;
                best = {t1, t2, t3};
            }
            if (!inside && cost < fallbackCost) {
                fallbackCost = cost;
                fallback = {t1, t2, t3};
                fallbackWhy = misses(fallbackMissed);
            }
        }
    }
    if (!best.empty()) return best;
    problem = "no thresholds keep every bound with a margin: the level must change";
    if (!fallback.empty()) {
        if (missed) *missed = fallbackMissed;
        problem += " (the nearest, " + std::to_string(fallback[0]) + " " + std::to_string(fallback[1]) + " " +
                   std::to_string(fallback[2]) + ": " + fallbackWhy + ")";
        return fallback;
    }
    return {worst + 5, worst + 10, worst + 15};
}

}  // namespace LevelSim
