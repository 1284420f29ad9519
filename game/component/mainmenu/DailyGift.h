// The reward of the main menu's gift box: 10 rubies, at most once per local
// calendar day. The day of the last reward is kept in the key-value store
// under "gift_day" as an int yyyymmdd (20240309); a gift taken again on that
// day grants nothing. A stored value that is not a number (or is absent)
// counts as no day, so the next gift is granted. A day other than today,
// earlier or later (a clock set back), lets the gift be granted again: the
// reward follows the calendar the player's clock shows.
//
// The day is written before the rubies are added, so a run that ends between
// the two can cost the player one day's gift but never grants two.
#pragma once

#include "engine/data/DateTime.h"

namespace engine {
class KeyValueStore;
}

namespace App::Managers {
class DataManager;
}

namespace App::Component::MainMenu {

class DailyGift {
  public:
    static constexpr const char* kDayKey = "gift_day";
    static constexpr int kRubies = 10;

    // yyyymmdd of a local date.
    static int DayOf(const engine::DateTime& moment);
    // Whether a gift taken at `now` would grant the reward.
    static bool Available(const engine::KeyValueStore& store, const engine::DateTime& now);
    // Whole seconds from `now` until the next gift can be had (0 when it can now).
    static long long SecondsToNext(const engine::KeyValueStore& store, const engine::DateTime& now);
    // Grants the reward if today's is still to be had; returns the rubies
    // granted (kRubies or 0).
    static int Take(engine::KeyValueStore& store, Managers::DataManager& data, const engine::DateTime& now);
};

}  // namespace App::Component::MainMenu
