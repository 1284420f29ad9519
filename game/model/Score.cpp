// Points, sums and stars.
#include "game/model/Score.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace App::Model {

int Score::PairPoints(int pairScore, float bonus) {
    // The product is formed in single precision on purpose: 10 × 1.35f lies
    // just above 13.5 and gives 14, while 5 × 2.5 is a true tie and gives 12.
    const float product = static_cast<float>(pairScore) * bonus;
    return Saturated(std::nearbyint(static_cast<double>(product)));
}

int Score::Saturated(double points) {
    constexpr double top = std::numeric_limits<int>::max();
    constexpr double bottom = std::numeric_limits<int>::min();
    if (std::isnan(points)) return 0;
    if (points >= top) return std::numeric_limits<int>::max();
    if (points <= bottom) return std::numeric_limits<int>::min();
    return static_cast<int>(points);
}

int Score::Earned(bool isPair, int pairScore, int tileScore, float bonus, bool x2) {
    // The multiplier grows with every quick find, so however the level bounds
    // its scores a long enough run could pass the largest int: the points
    // stop there instead of wrapping.
    double points = isPair ? PairPoints(pairScore, bonus) : tileScore;
    if (x2) points *= 2;
    return Saturated(points);
}

int Score::Sum(int score, int earned) {
    return Saturated(static_cast<double>(score) + earned);
}

void Score::StarGoal(const std::vector<int>& stars, int score, int& star, int& goal) {
    star = 0;
    int count = 0;
    const size_t n = std::min<size_t>(3, stars.size());
    for (size_t i = 0; i < n; ++i) {
        if (score >= stars[i]) {
            ++count;
            star = count;
        }
    }
    // A level is refused before play unless it has three thresholds; a
    // shorter list (a test that sets the level by hand) keeps its last entry.
    if (n > 0) goal = stars[std::min(static_cast<size_t>(std::min(count, 2)), n - 1)];
}

Score::Score(int pairScore, int tileScore, std::vector<int> stars)
    : _pairScore(pairScore), _tileScore(tileScore), _stars(std::move(stars)) {
    StarGoal(_stars, _score, _star, _goal);
}

int Score::Add(bool isPair, float bonus, bool x2) {
    const int earned = Earned(isPair, _pairScore, _tileScore, bonus, x2);
    _score = Sum(_score, earned);
    StarGoal(_stars, _score, _star, _goal);
    return earned;
}

}  // namespace App::Model
