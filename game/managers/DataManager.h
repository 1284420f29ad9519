// The game's data store, one per run: it loads the levels, the booster and
// achievement catalogues and the saved progress at start-up, derives the
// totals that screens and achievements read, and is the only place that
// changes the progress. Every change is saved at once (encrypted, under the
// store key "progress"), and the totals are fresh after every save.
//
// It lives on its own scene object "DataManager" that survives scene loads;
// `Instance()` makes it on first use. A second data store placed in a later
// scene removes itself, so two never write the same progress.
//
// Loading does not stop on bad data: a content file that cannot be read
// leaves its catalogue empty, and a saved progress that cannot be read is
// kept aside and replaced by a new record (DataProvider); a setting of the
// wrong kind is reported (SettingCheck) and read as its default. Each such problem
// is written to stderr and kept in `Problems()`; the progress one also in
// `ProgressProblem()`, with the localized line `ProgressUnreadableText` for
// the loading screen.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Singleton.h"
#include "game/entity/Achievement.h"
#include "game/entity/Booster.h"
#include "game/entity/Level.h"
#include "game/entity/UserProgress.h"
#include "game/services/DataProvider.h"
#include "game/user/entity/User.h"
#include "game/user/service/IUserProvider.h"

namespace App::Managers {

class DataManager : public engine::Component {
  public:
    // `count` is the amount added or removed, always positive; `all` the new balance.
    using RubyChanged = void(int count, int all);
    using DataLoaded = void(float percent);
    // After every change of the balance, after the save.
    static inline engine::Event<RubyChanged> OnRubyChanged;
    // During loading, after each of the five loads: 20, 40, 60, 80, 100, and
    // only while someone listens.
    static inline engine::Event<DataLoaded> OnDataLoaded;

    static constexpr const char* ProgressUnreadableText = "Localization/loading.progress_unreadable";

    // The live data store; made (and loaded) on first use.
    static DataManager& Instance();

    // The level the player chose to play next (a copy of the catalogue's
    // record, which may be a generated one), or none.
    std::optional<Entity::Level> startLevel;

    // The shipped levels, in order.
    const std::vector<Entity::Level>& Levels() const { return _levels; }
    // Level `id`: a shipped one, or a generated one once it is balanced
    // (Services::LevelCatalogue); nullptr when there is none (yet). Looked
    // up each time: the pointer is for use at once, not to keep.
    const Entity::Level* FindLevel(int id) const;
    const std::vector<Entity::Booster>& Boosters() const { return _boosters; }
    const std::vector<Entity::Achievement>& Achievements() const { return _achievements; }
    Entity::UserProgress& Progress() { return _progress; }
    const Entity::UserProgress& Progress() const { return _progress; }
    // The read-only view made at start-up (nothing in the game reads it).
    const ::App::Component::User::Entity::User& UserView() const { return *_user; }

    // The catalogue booster with this key, or nullptr.
    const Entity::Booster* GetBooster(const std::string& key) const;
    // The player's records, created (not yet saved) when missing. A new
    // booster stock starts at the catalogue's `startCount`; a key the
    // catalogue does not know fails with "Booster not found".
    Entity::UserLevel& GetUserLevel(const std::string& key);
    Entity::UserBooster& GetUserBooster(const std::string& key);
    Entity::UserAchievement& GetUserAchievement(const std::string& key);

    // Rubies and boosters; each change is saved. Failures are
    // std::runtime_error with the messages "Not enough rubies" and "Booster
    // not available", and change nothing; a negative count is refused
    // (std::invalid_argument). The balance and every stock stop at the
    // largest int: an addition past it adds what fits, and answers how much
    // that was (0 changes and announces nothing).
    int AddRuby(int count);
    void RemoveRuby(int count);
    int AddBooster(const std::string& key, int count);
    void UseBooster(const std::string& key);
    // How many more boosters of `key` the stock can hold.
    int BoosterRoom(const std::string& key);

    // Derives the totals and saves the progress.
    void SaveProgress();

    const std::vector<std::string>& Problems() const { return _problems; }
    const std::optional<std::string>& ProgressProblem() const { return _progressProblem; }

  protected:
    void Awake() override;

  private:
    void LoadData();
    void WantPlayedLevels();
    void ReportProgress();
    void CalculateProgressData();
    void ChangeRuby(int count);
    void Problem(std::string message);

    static inline const engine::Singleton<DataManager> _instance;
    std::unique_ptr<Services::DataProvider> _dataProvider;
    std::unique_ptr<::App::Component::User::Service::IUserProvider> _userProvider;
    std::vector<Entity::Level> _levels;
    std::vector<Entity::Booster> _boosters;
    std::vector<Entity::Achievement> _achievements;
    Entity::UserProgress _progress;
    std::optional<::App::Component::User::Entity::User> _user;
    int _loadStep = 1;
    std::vector<std::string> _problems;
    std::optional<std::string> _progressProblem;
    // Totals are derived again when a generated level the progress has a
    // score for is balanced.
    engine::Subscription _levelReady;
};

}  // namespace App::Managers
