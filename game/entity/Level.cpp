// The level record's JSON form and its derived answers: its number, its
// boosters and its stars.
#include "game/entity/Level.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "engine/data/Json.h"
#include "game/tools/TextFilter.h"

namespace App::Entity {

ENGINE_JSON_RECORD(Level, key, columns, rows, field, pair, type, time, turn, stars, maxScore, tileSize,
                   pairScore, tileScore, available, hintTime, delayTime, hasBonus, bonusStartValue,
                   bonusHoldTime, bonusDownTime, booster, chanceJoker, chanceBomb, chanceTime, chanceTurn,
                   chanceFreeze, chanceHelp, chanceX2)

Level Level::FromJson(std::string_view text) {
    // A key given twice would leave the level to whichever the reader took.
    return engine::Json::FromJsonStrict<Level>(text);
}

std::string Level::ToJson() const {
    return engine::Json::ToJson(*this);
}

int Level::Id() const {
    int value = 0;
    const char* begin = key.data();
    const char* end = key.data() + key.size();
    // A leading '+' is not decimal notation of ours; from_chars refuses it anyway.
    auto [ptr, ec] = std::from_chars(begin, end, value, 10);
    if (key.empty() || ec != std::errc() || ptr != end)
        throw std::invalid_argument("level key \"" + App::Tools::TextFilter::Printable(key) +
                                    "\" is not a decimal integer");
    return value;
}

int Level::CountBoosters() const {
    int count = 0;
    for (int flag : {Help, Freeze, X2})
        if (booster & flag) ++count;
    return count;
}

bool Level::HasBooster(int boosterType) const {
    return (booster & boosterType) == boosterType;
}

int Level::GetStar(int score) const {
    return static_cast<int>(std::count_if(stars.begin(), stars.end(), [score](int s) { return s <= score; }));
}

int Level::GetGoal(int score) const {
    if (stars.empty()) return 0;
    size_t index = std::min<size_t>({static_cast<size_t>(GetStar(score)), 2, stars.size() - 1});
    return stars[index];
}

}  // namespace App::Entity
