// The once-a-day gift reward.
#include "game/component/mainmenu/DailyGift.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "engine/data/KeyValueStore.h"
#include "game/managers/DataManager.h"

namespace App::Component::MainMenu {

int DailyGift::DayOf(const engine::DateTime& moment) {
    return moment.year * 10000 + moment.month * 100 + moment.day;
}

std::optional<std::int64_t> DailyGift::LastGrant(const engine::KeyValueStore& store) {
    const std::string text = store.GetString(kTimeKey, "");
    std::int64_t seconds = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, seconds);
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
    return seconds;
}

bool DailyGift::Available(const engine::KeyValueStore& store, const engine::DateTime& now) {
    // GetInt answers the default for a value of another kind (a string, a
    // float) as for an absent one: no day.
    const int lastDay = store.GetInt(kDayKey, 0);
    if (auto last = LastGrant(store)) {
        if (now.epochSeconds < *last) return false;  // the clock stands before the last gift
        if (now.epochSeconds - *last < kMinSecondsApart) return false;
        return DayOf(now) != lastDay;
    }
    return DayOf(now) > lastDay;
}

long long DailyGift::SecondsToNext(const engine::KeyValueStore& store, const engine::DateTime& now) {
    if (Available(store, now)) return 0;
    // The next local midnight after `moment`.
    auto nextMidnight = [](const engine::DateTime& moment) {
        return engine::DateTime::FromLocal(moment.year, moment.month, moment.day + 1);
    };
    engine::DateTime next = nextMidnight(now);
    if (auto last = LastGrant(store)) {
        // Due once twenty hours have passed since the last gift, and on
        // another day than the one it was taken on.
        next = engine::DateTime::FromEpochSeconds(*last + kMinSecondsApart);
        if (DayOf(next) == store.GetInt(kDayKey, 0)) next = nextMidnight(next);
    }
    return std::max<long long>(next.SecondsSince(now), 1);
}

int DailyGift::Take(engine::KeyValueStore& store, Managers::DataManager& data, const engine::DateTime& now) {
    if (!Available(store, now)) return 0;
    const int room = std::numeric_limits<int>::max() - std::max(data.Progress().Ruby(), 0);
    const int rubies = std::min(kRubies, room);
    if (rubies == 0) return 0;
    store.SetString(kTimeKey, std::to_string(now.epochSeconds));
    store.SetInt(kDayKey, DayOf(now));
    return data.AddRuby(rubies);
}

}  // namespace App::Component::MainMenu
