// The reward of the main menu's gift box: 10 rubies, at most once per local
// calendar day and never twice within 20 hours. Two keys of the key-value
// store remember the last reward: "gift_day", the local day as an int
// yyyymmdd (20240309), and "gift_time", the moment itself as whole seconds
// since the Unix epoch (UTC) in decimal text (an int would end in 2038).
//
// The moment is what a moved clock or time zone cannot fake: while the clock
// stands before it (set back) nothing is granted, and within 20 hours of it
// nothing is granted in any time zone, so hopping across the date line, or
// setting the date forward and back, gives one gift, not one per hop. The
// local day keeps the reward to one per calendar day where the player is.
// So a player who travels east and gains a day gets the next gift 20 hours
// after the last, not at the local midnight; one who travels west and sees a
// date again gets nothing more on that date.
//
// A save from before "gift_time" has the day alone: a day before it (a clock
// set back) or the day itself grants nothing, a later day grants the gift and
// writes the moment from then on. A stored value that is not of its kind
// (or is absent) counts as none, as a first gift.
//
// The keys are written before the rubies are added, so a run that ends
// between the two can cost the player one gift but never grants two. The
// rubies stop at the largest int: when not one more fits, nothing is granted
// and the day is not used up.
#pragma once

#include <cstdint>
#include <optional>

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
    static constexpr const char* kTimeKey = "gift_time";
    static constexpr int kRubies = 10;
    static constexpr std::int64_t kMinSecondsApart = 20 * 3600;

    // yyyymmdd of a local date.
    static int DayOf(const engine::DateTime& moment);
    // The moment of the last reward, when one is stored and readable.
    static std::optional<std::int64_t> LastGrant(const engine::KeyValueStore& store);
    // Whether a gift taken at `now` would be due (whether or not the rubies
    // have room for it).
    static bool Available(const engine::KeyValueStore& store, const engine::DateTime& now);
    // Whole seconds from `now` until the next gift is due (0 when it is now).
    static long long SecondsToNext(const engine::KeyValueStore& store, const engine::DateTime& now);
    // Grants the reward if one is due and the balance has room; returns the
    // rubies granted (at most kRubies, 0 when none).
    static int Take(engine::KeyValueStore& store, Managers::DataManager& data, const engine::DateTime& now);
};

}  // namespace App::Component::MainMenu
