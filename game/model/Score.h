// The score of one level as rules alone: the points of a removed tile (the
// pair's score times the multiplier, a single tile's plain score, both
// doubled under x2), the sum that stops at the largest int instead of
// wrapping, and the stars and next goal a score reaches.
#pragma once

#include <vector>

namespace App::Model {

class Score {
  public:
    // The points of a pair: `pairScore` × `bonus` in single precision, to
    // the nearest integer with ties to even, at most the largest int.
    static int PairPoints(int pairScore, float bonus);
    // `points` as an int, held at the ends of its range (0 for NaN).
    static int Saturated(double points);
    // The points of one removed tile.
    static int Earned(bool isPair, int pairScore, int tileScore, float bonus, bool x2);
    // `score` + `earned`, held at the largest int.
    static int Sum(int score, int earned);
    // The stars (thresholds reached among the first three) and the next
    // goal for `score`; `goal` is left as it is with no thresholds.
    static void StarGoal(const std::vector<int>& stars, int score, int& star, int& goal);

    // A score kept by the model alone (the simulator, the fuzz target).
    Score() = default;
    Score(int pairScore, int tileScore, std::vector<int> stars);
    // Adds the points of one removed tile and returns them.
    int Add(bool isPair, float bonus, bool x2);
    int Value() const { return _score; }
    int Star() const { return _star; }
    int Goal() const { return _goal; }

  private:
    int _pairScore = 0, _tileScore = 0;
    std::vector<int> _stars;
    int _score = 0, _star = 0, _goal = 0;
};

}  // namespace App::Model
