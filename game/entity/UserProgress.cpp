// The saved progress: its dictionaries, its entries and its JSON form. The
// JSON is written through plain mirror records so that the entries can be
// held by shared pointers in memory and as plain objects in the text.
#include "game/entity/UserProgress.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

#include "engine/data/Json.h"
#include "game/tools/TextFilter.h"

#if !defined(PAIRHUNT_SAVE_PASSWORD)
#error "save cipher settings missing: config/save_cipher.cmake must set SAVE_PASSWORD"
#endif
// Holds the player's progress in memory and converts it to and from its JSON text. Entries live
// behind shared pointers, so lookups, dictionaries and the owning arrays all reach the same
// objects. On saving, the entries are copied into a plain record that is then written; on loading,
// the text is parsed into that record, checked, corrected where allowed and only then moved into
// shared entries. Level lookups also go through a lazily built index that must be kept in step
// with the level array.
static_assert(sizeof(PAIRHUNT_SAVE_PASSWORD) - 1 == 20, "SAVE_PASSWORD must be 20 characters");

namespace App::Entity {

// UserGateway binds a reference to this string and decrypts the stored progress with it.
const std::string UserProgress::password = PAIRHUNT_SAVE_PASSWORD;

ENGINE_JSON_RECORD(UserAchievement, key, level, reward)
ENGINE_JSON_RECORD(UserLevel, key, score)
ENGINE_JSON_RECORD(UserBooster, key, count)

namespace {

// The run-time totals have no member here; DataManager::CalculateProgressData rebuilds them from
// the entries.
struct SavedProgress {
    int ruby = 0;
    std::vector<UserAchievement> achievements;
    std::vector<UserLevel> levels;
    std::vector<UserBooster> boosters;
};
ENGINE_JSON_RECORD(SavedProgress, ruby, achievements, levels, boosters)

template <class T>
EntryDictionary<T> MakeDictionary(const std::vector<std::shared_ptr<T>>& entries) {
    EntryDictionary<T> dictionary;
    for (const auto& entry : entries) dictionary.Add(entry->key, entry);
    return dictionary;
}

// Linear scan in which the first match wins. The pointer is borrowed: it lasts only as long as
// some shared pointer holds the entry.
template <class T>
T* FindEntry(const std::vector<std::shared_ptr<T>>& entries, const std::string& key) {
    for (const auto& e : entries)
        if (e->key == key) return e.get();
    return nullptr;
}

// The dictionary's own keys are dropped, so what gets saved later is the key field inside each
// entry.
template <class T>
std::vector<std::shared_ptr<T>> FromDictionary(const EntryDictionary<T>& dictionary) {
    std::vector<std::shared_ptr<T>> entries;
    for (const auto& [key, entry] : dictionary) entries.push_back(entry);
    return entries;
}

// All checks come before the push, so a refused entry leaves the array untouched. A key of 256
// bytes passes and one of 257 throws; the 10000th entry fits and the next one throws.
template <class T>
T& Append(std::vector<std::shared_ptr<T>>& entries, T entry) {
    if (entry.key.size() > UserProgress::MaxKeyLength)
        throw std::invalid_argument("a key of " + std::to_string(entry.key.size()) +
                                    " bytes is longer than " + std::to_string(UserProgress::MaxKeyLength));
    if (entries.size() >= UserProgress::MaxEntries)
        throw std::length_error("the record holds " + std::to_string(UserProgress::MaxEntries) +
                                " entries of this kind already");
    if (FindEntry(entries, entry.key))
        throw std::invalid_argument("the key \"" + entry.key + "\" is present already");
    entries.push_back(std::make_shared<T>(std::move(entry)));
    // Refers to the shared object, not to the vector's slot, so it stays valid when a later push
    // reallocates the array.
    return *entries.back();
}

template <class T>
std::vector<std::shared_ptr<T>> Share(std::vector<T> plain) {
    std::vector<std::shared_ptr<T>> entries;
    entries.reserve(plain.size());
    for (auto& e : plain) entries.push_back(std::make_shared<T>(std::move(e)));
    return entries;
}

// Copies every entry, so writing the JSON leaves the live ones untouched.
template <class T>
std::vector<T> Plain(const std::vector<std::shared_ptr<T>>& entries) {
    std::vector<T> plain;
    plain.reserve(entries.size());
    for (const auto& e : entries) plain.push_back(*e);
    return plain;
}

// Each array holds at most MaxEntries entries, with keys of at most
// MaxKeyLength bytes, each key once.
template <class T>
void CheckKeys(const std::vector<T>& entries, const char* array) {
    if (entries.size() > UserProgress::MaxEntries)
        throw engine::JsonError(array, "holds " + std::to_string(entries.size()) +
                                           " entries, more than the " +
                                           std::to_string(UserProgress::MaxEntries) + " a record may hold");
    // The views point into the keys of `entries`, which must not change while the set is in use.
    std::unordered_set<std::string_view> seen;
    seen.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string& key = entries[i].key;
        const std::string at = std::string(array) + "[" + std::to_string(i) + "].key";
        if (key.size() > UserProgress::MaxKeyLength)
            throw engine::JsonError(at, "is " + std::to_string(key.size()) + " bytes long, more than the " +
                                            std::to_string(UserProgress::MaxKeyLength) + " a key may have");
        // The error names the later of the two: equal keys at positions 1 and 4 of `levels` are
        // reported at "levels[4].key".
        if (!seen.insert(key).second)
            throw engine::JsonError(at,
                                    "the key \"" + Tools::TextFilter::Printable(key) + "\" is present twice");
    }
}

void CheckNotNegative(int value, const std::string& path) {
    if (value < 0) throw engine::JsonError(path, "must not be negative, is " + std::to_string(value));
}

}  // namespace

// Guards only the int range and accepts a negative result; DataManager::RemoveRuby compares the
// balance with the price before it calls.
void UserProgress::ChangeRuby(int count) {
    // Widened first because int overflow is undefined: 2147483647 plus 1 gives 2147483648 here,
    // which throws and leaves the balance as it was.
    long long sum = static_cast<long long>(ruby) + count;
    if (sum > std::numeric_limits<int>::max() || sum < std::numeric_limits<int>::min())
        throw std::overflow_error("ruby balance out of range");
    ruby = static_cast<int>(sum);
}

EntryDictionary<UserLevel> UserProgress::UserLevels() const {
    return MakeDictionary(levels);
}
void UserProgress::SetUserLevels(const EntryDictionary<UserLevel>& value) {
    levels = FromDictionary(value);
    // The new array may be as long as the old one, and then the size comparison in FindUserLevel
    // would not notice the change.
    _levelsIndexed = kNotIndexed;
}
EntryDictionary<UserBooster> UserProgress::UserBoosters() const {
    return MakeDictionary(boosters);
}
void UserProgress::SetUserBoosters(const EntryDictionary<UserBooster>& value) {
    boosters = FromDictionary(value);
}
EntryDictionary<UserAchievement> UserProgress::UserAchievements() const {
    return MakeDictionary(achievements);
}
void UserProgress::SetUserAchievements(const EntryDictionary<UserAchievement>& value) {
    achievements = FromDictionary(value);
}

UserLevel* UserProgress::FindUserLevel(const std::string& key) const {
    // The level map looks up every level of the catalogue each time it
    // opens: by an index of the keys, made again when the array was
    // replaced or grew past it.
    if (_levelsIndexed != levels.size()) {
        // Cleared first because emplace keeps an existing key, which would leave old positions in
        // place.
        _levelIndex.clear();
        for (size_t i = 0; i < levels.size(); ++i) _levelIndex.emplace(levels[i]->key, i);
        _levelsIndexed = levels.size();
    }
    auto it = _levelIndex.find(key);
    if (it == _levelIndex.end()) return nullptr;
    UserLevel* entry = levels[it->second].get();
    // An entry given another key since: the array is the truth.
    return entry->key == key ? entry : FindEntry(levels, key);
}
UserBooster* UserProgress::FindUserBooster(const std::string& key) const {
    return FindEntry(boosters, key);
}
UserAchievement* UserProgress::FindUserAchievement(const std::string& key) const {
    return FindEntry(achievements, key);
}

UserLevel& UserProgress::AddUserLevel(UserLevel entry) {
    UserLevel& added = Append(levels, std::move(entry));
    // Extends the index only if it covered every earlier entry: with 5 indexed and the sixth just
    // added, 5 equals 6 - 1. Otherwise the next FindUserLevel rebuilds it.
    if (_levelsIndexed == levels.size() - 1) {
        _levelIndex.emplace(added.key, levels.size() - 1);
        _levelsIndexed = levels.size();
    }
    return added;
}
UserBooster& UserProgress::AddUserBooster(UserBooster entry) {
    return Append(boosters, std::move(entry));
}
UserAchievement& UserProgress::AddUserAchievement(UserAchievement entry) {
    return Append(achievements, std::move(entry));
}

std::string UserProgress::ToJson() const {
    // The values must follow the member order of SavedProgress.
    SavedProgress saved{ruby, Plain(achievements), Plain(levels), Plain(boosters)};
    return engine::Json::ToJson(saved);
}

// The length is checked before parsing, so an oversized text costs no parse; exactly 4194304 bytes
// still pass.
UserProgress UserProgress::FromJson(std::string_view text) {
    if (text.size() > MaxTextLength)
        throw engine::JsonError("", "the record is " + std::to_string(text.size()) +
                                        " bytes long, more than the " + std::to_string(MaxTextLength) +
                                        " it may have");
    auto saved = engine::Json::FromJsonStrict<SavedProgress>(text);
    CheckKeys(saved.achievements, "achievements");
    CheckKeys(saved.levels, "levels");
    CheckKeys(saved.boosters, "boosters");
    CheckNotNegative(saved.ruby, "ruby");
    // An achievement record out of range is set right rather than refused:
    // refusing it would set the whole progress aside for one tier count.
    for (auto& a : saved.achievements) {
        // Level -2 with reward 3 becomes 0 here and then 3 below; level -2 with reward -1 ends as
        // 0 and 0.
        a.level = std::max(a.level, 0);
        a.reward = std::max(a.reward, 0);
        // A tier collected counts as earned, so that it is never paid twice.
        a.level = std::max(a.level, a.reward);
    }
    // The index goes into the path, so a bad third score is reported at "levels[2].score".
    for (size_t i = 0; i < saved.levels.size(); ++i)
        CheckNotNegative(saved.levels[i].score, "levels[" + std::to_string(i) + "].score");
    for (size_t i = 0; i < saved.boosters.size(); ++i)
        CheckNotNegative(saved.boosters[i].count, "boosters[" + std::to_string(i) + "].count");

    // Built only once every check has passed, so a throw never yields a half-filled record. Its
    // totals are still zero until CalculateProgressData runs.
    UserProgress progress;
    progress.ruby = saved.ruby;
    // The moves empty the plain arrays, so checks and corrections on `saved` have to come before
    // this.
    progress.achievements = Share(std::move(saved.achievements));
    progress.levels = Share(std::move(saved.levels));
    progress.boosters = Share(std::move(saved.boosters));
    return progress;
}

}  // namespace App::Entity
