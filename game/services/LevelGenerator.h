// The levels past the shipped list: each one made from its number alone, so
// that level 100 is the same level on every machine, in every run and in
// whatever order levels are made. Everything is drawn with whole-number
// arithmetic from one SplitMix64 stream seeded by the number (no standard
// distribution, whose draws differ between libraries, and no float maths
// beyond exact divisions), so the record, and its JSON, are the same bytes
// everywhere.
//
// A generated level mixes what the shipped pages brought: time and turn
// limits, the multiplier, jokers, bombs, extra seconds and turns, the three
// boosters and their free step bonuses, 3 × 3, 4 × 4 and 5 × 5 patterns,
// shaped boards with gaps and framed cells. How hard it is comes from its
// place: within a page of nine the levels rise with a breather on the fifth
// and the hardest last, as on the shipped pages; from page to page the
// content grows slowly towards a ceiling a person can still play (the
// largest shipped board, the finest patterns more often, less time to
// spare) and never reaches it, so the curve neither stops nor walls. The
// page's growth and the place's rhythm are the designed curve's
// (Balance::Growth, Balance::kPlace), so the content and the thresholds'
// targets rise together.
//
// The record comes without star thresholds (three zeros): those are the
// simulator's to set (LevelBalancer), from plays of this very record.
#pragma once

#include "game/entity/Level.h"

namespace App::Services {

class LevelGenerator {
  public:
    static constexpr int kPage = 9;
    // The largest board: that of the largest shipped level.
    static constexpr int kMaxColumns = 6;
    static constexpr int kMaxRows = 7;

    // Level `id` (1 or more; meant for the numbers past the shipped list).
    // Throws std::invalid_argument for an id below 1.
    static Entity::Level Make(int id);

    // How demanding the content of level `id` is, in thousandths: the page's
    // part (rising slowly from page to page, below a ceiling) plus the
    // place's part within the page.
    static int Demand(int id);
};

}  // namespace App::Services
