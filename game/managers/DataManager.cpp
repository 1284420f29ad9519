// The data store: start-up and loading, totals, lookups, rubies and boosters.
#include "game/managers/DataManager.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "engine/data/Device.h"
#include "engine/data/KeyValueStore.h"
#include "engine/i18n/Localization.h"
#include "game/gateway/user/UserGateway.h"
#include "game/services/LevelCatalogue.h"
#include "game/services/SettingCheck.h"
#include "game/user/service/UserProvider.h"

namespace App::Managers {

namespace {

// Totals of records that a save may hold at any size: they stop at the
// largest int rather than wrap.
void AddCapped(int& total, long long value) {
    // Adding in 64 bits keeps the sum itself from overflowing before it is clamped: 2147483000
    // plus 1000 gives 2147484000, stored as 2147483647. Only the upper end is capped.
    const long long sum = static_cast<long long>(total) + value;
    total = static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
}

}  // namespace

DataManager& DataManager::Instance() {
    return _instance.GetOrMake("DataManager");
}

void DataManager::Awake() {
    if (!_instance.Claim(this)) return;
    _dataProvider = std::make_unique<Services::DataProvider>();
    _userProvider = std::make_unique<::App::Component::User::Service::UserProvider>(
        std::make_unique<Gateway::User::UserGateway>(Gateway::User::Mapper::UserMapper()));
    // The first run follows the device, unless a language was chosen before
    // the data came in (the command line's --lang): a choice is never undone.
    if (_dataProvider->IsFirstSession() && !engine::Prefs().HasKey(engine::Localization::kLanguageKey))
        engine::Localization::Instance().SelectSystemLanguage();
    LoadData();
    if (!Object()->Parent()) Object()->DontDestroyOnLoad();
}

const Entity::Level* DataManager::FindLevel(int id) const {
    // Shipped keys run 1, 2, 3, ... in list order (the content check keeps
    // them so); the list is searched only when they do not.
    const std::string key = std::to_string(id);
    if (id >= 1 && static_cast<size_t>(id) <= _levels.size() &&
        _levels[static_cast<size_t>(id - 1)].key == key)
        return &_levels[static_cast<size_t>(id - 1)];
    for (const auto& level : _levels)
        if (level.key == key) return &level;
    return Services::LevelCatalogue::Current().Find(id);
}

void DataManager::WantPlayedLevels() {
    // The generated levels come after the shipped ones: a played one (a
    // score above 0) is balanced first of all, so that its stars count.
    auto& catalogue = Services::LevelCatalogue::Current();
    int last = 0;
    for (const auto& level : _levels) {
        try {
            last = std::max(last, level.Id());
        } catch (const std::exception&) {
            // the content check keeps keys decimal
        }
    }
    catalogue.SetFirst(last + 1);
    for (int id = catalogue.First(); catalogue.IsGenerated(id); ++id) {
        const auto* record = _progress.FindUserLevel(std::to_string(id));
        if (!record) break;
        if (record->score > 0) catalogue.Want(id);
    }
    _levelReady = Services::LevelCatalogue::OnLevelReady.Subscribe([this](int id) {
        const auto* record = _progress.FindUserLevel(std::to_string(id));
        if (record && record->score > 0) CalculateProgressData();
    });
}

// The message is printed before it is moved into the list, because the move may leave it empty.
void DataManager::Problem(std::string message) {
    std::fprintf(stderr, "pairhunt: %s\n", message.c_str());
    _problems.push_back(std::move(message));
}

void DataManager::LoadData() {
    try {
        _levels = _dataProvider->LoadLevelsData();
    } catch (const std::exception& e) {
        Problem(std::string("no levels: ") + e.what());
    }
    ReportProgress();
    try {
        _boosters = _dataProvider->LoadBoostersData();
    } catch (const std::exception& e) {
        Problem(std::string("no boosters: ") + e.what());
    }
    ReportProgress();
    try {
        _achievements = _dataProvider->LoadAchievementsData();
    } catch (const std::exception& e) {
        Problem(std::string("no achievements: ") + e.what());
    }
    ReportProgress();
    auto load = _dataProvider->LoadUserProgressChecked();
    _progress = std::move(load.progress);
    if (load.problem) {
        _progressProblem = load.problem;  // already on stderr
        _problems.push_back(*load.problem);
    }
    ReportProgress();
    for (auto& report : Services::SettingCheck::CheckAll(engine::Prefs()))
        _problems.push_back(std::move(report));  // already on stderr
    _user = _userProvider->LoadUserProgress(engine::Device::UniqueIdentifier());
    ReportProgress();
    WantPlayedLevels();
    CalculateProgressData();
}

void DataManager::ReportProgress() {
    if (!OnDataLoaded.HasHandlers()) return;
    // The step starts at 1, so the five reports run from 20 to 100. It advances only when a report
    // is heard: a listener that joins after the second load hears 20 first.
    OnDataLoaded(static_cast<float>(_loadStep * 20));
    ++_loadStep;
}

void DataManager::CalculateProgressData() {
    _progress.newAchieve = 0;
    _progress.totalStar = 0;
    _progress.totalScore = 0;
    _progress.levelStar = std::vector<int>(3, 0);
    auto count = [this](const Entity::Level& level, const Entity::UserLevel& record) {
        int stars = level.GetStar(record.score);
        _progress.totalStar += stars;
        AddCapped(_progress.totalScore, record.score);
        for (int i = 0; i < 3; ++i)
            if (stars > i) _progress.levelStar[static_cast<size_t>(i)] += 1;
    };
    for (const auto& level : _levels) count(level, GetUserLevel(level.key));
    // The generated levels the player has records of (the map makes them in
    // order): the score at once, the stars once the level is balanced.
    const auto& catalogue = Services::LevelCatalogue::Current();
    for (int id = catalogue.First(); catalogue.IsGenerated(id); ++id) {
        const auto* record = _progress.FindUserLevel(std::to_string(id));
        if (!record) break;
        if (const auto* level = catalogue.Find(id))
            count(*level, *record);
        else
            AddCapped(_progress.totalScore, record->score);
    }
    for (const auto& [key, record] : _progress.UserAchievements()) {
        long long earned = record->level;
        // Tiers the catalogue no longer has (a later version removed them)
        // can never be collected, so they are not waiting either.
        for (const auto& achievement : _achievements)
            if (achievement.key == key) earned = std::min<long long>(earned, achievement.levels.size());
        AddCapped(_progress.newAchieve, std::max<long long>(earned - record->reward, 0));
    }
}

void DataManager::SaveProgress() {
    // The totals are part of the saved progress, so they must be derived before it is written.
    CalculateProgressData();
    _dataProvider->SaveProgress(_progress);
}

const Entity::Booster* DataManager::GetBooster(const std::string& key) const {
    for (const auto& booster : _boosters)
        if (booster.key == key) return &booster;
    return nullptr;
}

Entity::UserLevel& DataManager::GetUserLevel(const std::string& key) {
    if (auto* record = _progress.FindUserLevel(key)) return *record;
    return _progress.AddUserLevel(Entity::UserLevel(key));
}

Entity::UserBooster& DataManager::GetUserBooster(const std::string& key) {
    // The catalogue is consulted only when there is no record yet, so a stock the player already
    // has stays reachable even if the boosters failed to load.
    if (auto* record = _progress.FindUserBooster(key)) return *record;
    const auto* booster = GetBooster(key);
    if (!booster) throw std::runtime_error("Booster not found");
    return _progress.AddUserBooster(Entity::UserBooster(key, booster->startCount));
}

Entity::UserAchievement& DataManager::GetUserAchievement(const std::string& key) {
    if (auto* record = _progress.FindUserAchievement(key)) return *record;
    return _progress.AddUserAchievement(Entity::UserAchievement(key));
}

// Changes the balance only; the callers check the count first, then save and raise the event.
void DataManager::ChangeRuby(int count) {
    _progress.ChangeRuby(count);
}

int DataManager::AddRuby(int count) {
    if (count < 0) throw std::invalid_argument("ruby count must not be negative");
    count = std::min(count, std::numeric_limits<int>::max() - std::max(_progress.Ruby(), 0));
    if (count == 0) return 0;
    ChangeRuby(count);
    SaveProgress();
    OnRubyChanged(count, _progress.Ruby());
    return count;
}

void DataManager::RemoveRuby(int count) {
    if (count < 0) throw std::invalid_argument("ruby count must not be negative");
    // Checked before anything changes: removing 50 from a balance of 30 throws and leaves 30, with
    // no save and no event.
    if (_progress.Ruby() < count) throw std::runtime_error("Not enough rubies");
    ChangeRuby(-count);
    SaveProgress();
    OnRubyChanged(count, _progress.Ruby());
}

int DataManager::BoosterRoom(const std::string& key) {
    return std::numeric_limits<int>::max() - std::max(GetUserBooster(key).count, 0);
}

int DataManager::AddBooster(const std::string& key, int count) {
    if (count < 0) throw std::invalid_argument("booster count must not be negative");
    // A wrapped stock would be negative, which the next run refuses as a
    // damaged save: the whole progress would be set aside. It stops instead.
    count = std::min(count, BoosterRoom(key));
    if (count == 0) return 0;
    GetUserBooster(key).count += count;
    SaveProgress();
    return count;
}

void DataManager::UseBooster(const std::string& key) {
    auto& record = GetUserBooster(key);
    if (record.count <= 0) throw std::runtime_error("Booster not available");
    record.count -= 1;
    SaveProgress();
}

}  // namespace App::Managers
