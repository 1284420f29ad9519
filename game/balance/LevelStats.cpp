// Summing up a sample of plays.
#include "game/balance/LevelStats.h"

#include <algorithm>
#include <cmath>

namespace LevelSim {

namespace {

// Turns a sample of plays into summary figures. One pass over the plays sorts each into a star
// bucket and builds sums and lists, which are then divided by the number of plays or of real
// pairs, or handed to the median helper. That helper takes its list by value, so sorting leaves
// the caller's order alone. Empty samples give zeros.
float Median(std::vector<float> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

LevelStats LevelStats::Of(const std::vector<PlayResult>& plays, const std::vector<int>& thresholds) {
    LevelStats s;
    s.plays = static_cast<int>(plays.size());
    if (plays.empty()) return s;
    std::vector<float> scores, times;
    float search = 0, wrongs = 0, hinted = 0, won = 0, total = 0;
    int pairs = 0;
    for (const auto& p : plays) {
        int stars = 0;
        // Counts thresholds reached, at most three, so the bucket index stays within 0 to 3: with
        // 100, 200, 300 a score of 200 gets 2.
        for (size_t i = 0; i < thresholds.size() && i < 3; ++i)
            if (p.score >= thresholds[i]) ++stars;
        s.exactly[static_cast<size_t>(stars)] += 1;
        scores.push_back(static_cast<float>(p.score));
        times.push_back(p.playTime);
        search += p.searchTime;
        pairs += p.pairs;
        wrongs += static_cast<float>(p.wrongs);
        hinted += static_cast<float>(p.hinted);
        won += static_cast<float>(p.boostersWon);
        total += static_cast<float>(p.score);
    }
    const float n = static_cast<float>(plays.size());
    for (auto& e : s.exactly) e /= n;
    // Summed from the top down, since each entry needs the one above it.
    s.atLeast[3] = s.exactly[3];
    for (int k = 2; k >= 0; --k)
        s.atLeast[static_cast<size_t>(k)] =
            s.atLeast[static_cast<size_t>(k) + 1] + s.exactly[static_cast<size_t>(k)];
    s.medianScore = Median(scores);
    s.medianTime = Median(times);
    // Weighted by pairs, not plays; a sample without real pairs gives 0.
    s.meanSearch = pairs > 0 ? search / static_cast<float>(pairs) : 0;
    s.wrongsPerPlay = wrongs / n;
    s.hintedShare = pairs > 0 ? hinted / static_cast<float>(pairs) : 0;
    s.boostersWonPerPlay = won / n;
    s.meanScore = total / n;
    return s;
}

float LevelStats::Quantile(const std::vector<PlayResult>& plays, float q) {
    if (plays.empty()) return 0;
    std::vector<float> scores;
    for (const auto& p : plays) scores.push_back(static_cast<float>(p.score));
    std::sort(scores.begin(), scores.end());
    // A fractional rank: four scores 10, 20, 30, 40 with q 0.5 give 1.5, hence 25.
    const float pos = std::clamp(q, 0.0f, 1.0f) * static_cast<float>(scores.size() - 1);
    const size_t i = static_cast<size_t>(std::floor(pos));
    // At q = 1 there is no next score, so the last one stands in.
    const size_t j = std::min(i + 1, scores.size() - 1);
    return scores[i] + (scores[j] - scores[i]) * (pos - static_cast<float>(i));
}

}  // namespace LevelSim
