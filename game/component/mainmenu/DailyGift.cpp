// The once-a-day gift reward.
#include "game/component/mainmenu/DailyGift.h"

#include <algorithm>

#include "engine/data/KeyValueStore.h"
#include "game/managers/DataManager.h"

namespace App::Component::MainMenu {

int DailyGift::DayOf(const engine::DateTime& moment) {
    return moment.year * 10000 + moment.month * 100 + moment.day;
}

bool DailyGift::Available(const engine::KeyValueStore& store, const engine::DateTime& now) {
    // GetInt answers the default for a value of another kind (a string, a
    // float) as for an absent one: no day, so the gift is there.
    return store.GetInt(kDayKey, 0) != DayOf(now);
}

long long DailyGift::SecondsToNext(const engine::KeyValueStore& store, const engine::DateTime& now) {
    if (Available(store, now)) return 0;
    const engine::DateTime midnight = engine::DateTime::FromLocal(now.year, now.month, now.day + 1);
    return std::max<long long>(midnight.SecondsSince(now), 1);
}

int DailyGift::Take(engine::KeyValueStore& store, Managers::DataManager& data, const engine::DateTime& now) {
    if (!Available(store, now)) return 0;
    store.SetInt(kDayKey, DayOf(now));
    data.AddRuby(kRubies);
    return kRubies;
}

}  // namespace App::Component::MainMenu
