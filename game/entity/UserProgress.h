// Everything the player has achieved: the ruby balance, the best score of
// every level, the stock of every booster and the tiers earned and collected
// of every achievement. Saved as compact JSON with the keys `ruby`,
// `achievements`, `levels` and `boosters` in that order, each array in the
// order its entries were added; the totals below it are derived at run time by
// the data manager and never saved.
//
// Entries are held by shared pointers: a component that keeps a reference to
// an entry keeps a live view of the record however many entries are added
// later. The record itself is not copyable, so two records never share
// entries by accident.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/entity/EntryDictionary.h"
#include "game/entity/UserAchievement.h"
#include "game/entity/UserBooster.h"
#include "game/entity/UserLevel.h"

namespace App::Entity {

class UserProgress {
  public:
    // The save password: a build setting (config/save_cipher.cmake).
    static const std::string password;

    // What a record may hold: far more than the catalogues ever ask for,
    // little enough to read at once at start-up.
    static constexpr size_t MaxEntries = 10000;       // in each of the three arrays
    static constexpr size_t MaxKeyLength = 256;       // bytes of an entry's key
    static constexpr size_t MaxTextLength = 4 << 20;  // bytes of the saved form

    int totalScore = 0;
    int newAchieve = 0;
    int totalStar = 0;
    std::vector<int> levelStar = std::vector<int>(3, 0);

    UserProgress() = default;
    UserProgress(UserProgress&&) = default;
    UserProgress& operator=(UserProgress&&) = default;
    UserProgress(const UserProgress&) = delete;
    UserProgress& operator=(const UserProgress&) = delete;

    int Ruby() const { return ruby; }
    // Adds `count` (negative to spend).
    void ChangeRuby(int count);

    // A new dictionary on every read, sharing the entries with the record.
    // Assigning replaces the array by the dictionary's entries in its order.
    EntryDictionary<UserLevel> UserLevels() const;
    void SetUserLevels(const EntryDictionary<UserLevel>& levels);
    EntryDictionary<UserBooster> UserBoosters() const;
    void SetUserBoosters(const EntryDictionary<UserBooster>& boosters);
    EntryDictionary<UserAchievement> UserAchievements() const;
    void SetUserAchievements(const EntryDictionary<UserAchievement>& achievements);

    // The entry with this key, or null: one look along the array, with
    // nothing made (a save looks up every level of the catalogue).
    UserLevel* FindUserLevel(const std::string& key) const;
    UserBooster* FindUserBooster(const std::string& key) const;
    UserAchievement* FindUserAchievement(const std::string& key) const;

    // Append an entry and return the stored one. An entry whose key is already
    // present or longer than `MaxKeyLength` is refused (std::invalid_argument),
    // and so is an entry past `MaxEntries` (std::length_error): the record
    // would no longer read back.
    UserLevel& AddUserLevel(UserLevel entry);
    UserBooster& AddUserBooster(UserBooster entry);
    UserAchievement& AddUserAchievement(UserAchievement entry);

    // The saved form.
    std::string ToJson() const;
    // Reads a saved form, in time linear in its length. Besides text that is
    // not JSON or a value of the wrong kind, it refuses what our writer never
    // produces: an object with a repeated key, an array with one entry key
    // twice, a negative balance, score or stock, and more than the limits
    // above. Throws engine::JsonError saying where. An achievement record out
    // of range is set right instead: a negative tier count counts as 0, and
    // tiers collected count as earned.
    static UserProgress FromJson(std::string_view text);

  private:
    int ruby = 0;
    std::vector<std::shared_ptr<UserAchievement>> achievements;
    std::vector<std::shared_ptr<UserLevel>> levels;
    std::vector<std::shared_ptr<UserBooster>> boosters;
    // FindUserLevel's index of `levels` by key, made for its first
    // `_levelsIndexed` entries.
    static constexpr size_t kNotIndexed = static_cast<size_t>(-1);
    mutable std::unordered_map<std::string, size_t> _levelIndex;
    mutable size_t _levelsIndexed = kNotIndexed;
};

}  // namespace App::Entity
