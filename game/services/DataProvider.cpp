// Loading the content, and saving and loading the encrypted progress.
#include "game/services/DataProvider.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

#include "engine/data/Json.h"
#include "engine/data/KeyValueStore.h"
#include "engine/data/Resources.h"
#include "engine/data/StoreRow.h"
#include "engine/i18n/LocalizedString.h"
#include "game/entity/AchievementList.h"
#include "game/entity/BoosterList.h"
#include "game/services/SettingCheck.h"
#include "game/tools/AES.h"
#include "game/tools/TextFilter.h"

namespace App::Services {

namespace {

std::optional<engine::LocalizedString> Localized(const std::string& path) {
    engine::LocalizedString text(path);
    if (text.Exists()) return text;
    return std::nullopt;
}

}  // namespace

std::vector<Entity::Level> DataProvider::LoadLevelsData() const {
    struct Numbered {
        int id;
        Entity::Level level;
    };
    std::vector<Numbered> numbered;
    for (const auto& resource : engine::Resources::LoadAllTexts("Levels")) {
        try {
            Entity::Level level = Entity::Level::FromJson(resource.text);
            int id = level.Id();
            numbered.push_back({id, std::move(level)});
        } catch (const std::exception& e) {
            throw ContentError("level file " + resource.path + ": " + e.what());
        }
    }
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const Numbered& a, const Numbered& b) { return a.id < b.id; });
    std::vector<Entity::Level> levels;
    levels.reserve(numbered.size());
    for (auto& n : numbered) levels.push_back(std::move(n.level));
    return levels;
}

std::vector<Entity::Booster> DataProvider::LoadBoostersData() const {
    std::vector<Entity::Booster> result;
    auto text = engine::Resources::LoadText("boosters");
    if (!text) return result;
    Entity::BoosterList list;
    try {
        list = Entity::BoosterList::FromJson(*text);
    } catch (const engine::JsonError& e) {
        throw ContentError(std::string("booster catalogue boosters: ") + e.what());
    }
    for (auto& booster : list.boosters) {
        booster.localizedName = Localized("Localization/booster.type." + booster.key);
        booster.localizedDescription = Localized("Localization/booster.type." + booster.key + ".description");
        result.push_back(std::move(booster));
    }
    return result;
}

std::vector<Entity::Achievement> DataProvider::LoadAchievementsData() const {
    std::vector<Entity::Achievement> result;
    auto index = engine::Resources::LoadText("achievements");
    if (!index) return result;
    Entity::AchievementList list;
    try {
        list = Entity::AchievementList::FromJson(*index);
    } catch (const engine::JsonError& e) {
        throw ContentError(std::string("achievement index achievements: ") + e.what());
    }
    for (const auto& name : list.names) {
        const std::string path = "Achievement/" + name;
        auto text = engine::Resources::LoadText(path);
        if (!text) continue;
        Entity::Achievement achievement;
        try {
            achievement = Entity::Achievement::FromJson(*text);
        } catch (const engine::JsonError& e) {
            throw ContentError("achievement file " + path + ": " + e.what());
        }
        // The texts follow the achievement's key, not its file name.
        achievement.localizedName = Localized("Localization/achievement.type." + achievement.key + ".name");
        achievement.localizedDescription =
            Localized("Localization/achievement.type." + achievement.key + ".goal");
        result.push_back(std::move(achievement));
    }
    return result;
}

Entity::UserProgress DataProvider::DecodeProgress(std::string_view stored) {
    // Base64 of the longest text a record may have, padded to whole blocks.
    constexpr size_t longest = (Entity::UserProgress::MaxTextLength + 16 + 2) / 3 * 4;
    if (stored.size() > longest)
        throw Tools::AES::Error("it is " + std::to_string(stored.size()) +
                                " characters long, more than a record of at most " +
                                std::to_string(Entity::UserProgress::MaxTextLength) + " bytes can be");
    return Entity::UserProgress::FromJson(Tools::AES::Decrypt(stored, Entity::UserProgress::password));
}

namespace {

// Why the stored "progress" is not a string, with its value as text, or
// nullopt when it is a string or absent. The store answers a value of
// another kind as absent, and passes over a row of a kind it never writes
// (read past it from the file here): either way the next save would
// replace the only copy without a word.
std::optional<std::pair<std::string, std::string>> NotAString(const engine::KeyValueStore& store,
                                                              const std::string& key) {
    if (store.HasKey(key)) {
        if (store.GetString(key, "a") != "a" || store.GetString(key, "b") != "b") return std::nullopt;
        const int number = store.GetInt(key, 0);
        if (number == store.GetInt(key, 1))
            return std::pair{"it is stored as an integer", std::to_string(number)};
        char text[32];
        auto written = std::to_chars(text, text + sizeof text, store.GetFloat(key, 0));
        return std::pair{"it is stored as a floating-point number", std::string(text, written.ptr)};
    }
    if (!store.IsPersistent()) return std::nullopt;
    auto row = engine::StoreRow::Read(store.File(), key);
    if (!row) return std::nullopt;
    return std::pair{"its row in the store (" + row->Describe() + ") is not a stored string", row->value};
}

}  // namespace

DataProvider::ProgressLoad DataProvider::LoadUserProgressChecked() const {
    auto& store = engine::Prefs();
    ProgressLoad load;
    std::string value;
    std::string reason;
    if (auto wrong = NotAString(store, ProgressKey)) {
        reason = wrong->first;
        value = wrong->second;
    } else {
        value = store.GetString(ProgressKey, "");
        if (value.empty()) return load;
        try {
            load.progress = DecodeProgress(value);
            return load;
        } catch (const Tools::AES::Error& e) {
            reason = std::string("it is not an encrypted record: ") + e.what();
        } catch (const engine::JsonError& e) {
            reason =
                std::string("its decrypted text is not a progress record (a different key, or damage): ") +
                e.what();
        } catch (const std::exception& e) {
            reason = e.what();
        }
    }

    // Keep the value where no save will overwrite it; a value kept before
    // (a run that ended without saving) is not kept again. It is written
    // either way, so that the answer says whether it is on the disk.
    bool kept = false;
    for (int n = 1;; ++n) {
        std::string key = UnreadablePrefix + std::to_string(n);
        if (!store.HasKey(key) || store.GetString(key) == value) {
            kept = store.SetString(key, value);
            load.backupKey = key;
            break;
        }
    }
    load.problem = "the saved progress could not be read, " + Tools::TextFilter::Printable(reason) +
                   "; playing on with a new record, " + "the unreadable value is kept under \"" +
                   load.backupKey + "\"";
    if (!kept) {
        // Until the copy is on the disk, the value under "progress" is the
        // only one there: saving must not replace it.
        _unsavedBackup = {load.backupKey, value};
        *load.problem += " once the disk takes it; until then the new progress is not saved";
    }
    std::fprintf(stderr, "pairhunt: %s\n", load.problem->c_str());
    return load;
}

void DataProvider::SaveProgress(const Entity::UserProgress& progress) const {
    auto& store = engine::Prefs();
    if (_unsavedBackup) {
        if (!store.SetString(_unsavedBackup->first, _unsavedBackup->second)) {
            std::fprintf(stderr,
                         "pairhunt: progress not saved: the unreadable record to keep under \"%s\" has "
                         "not reached the disk, and saving would overwrite the only copy\n",
                         _unsavedBackup->first.c_str());
            return;
        }
        _unsavedBackup.reset();
    }
    store.SetString(ProgressKey, Tools::AES::Encrypt(progress.ToJson(), Entity::UserProgress::password));
}

bool DataProvider::IsFirstSession() const {
    auto& store = engine::Prefs();
    SettingCheck::WrongKind(store, SessionCountKey, SettingCheck::Kind::Int, "a count from 0");
    int count = store.GetInt(SessionCountKey, 0);
    if (count < std::numeric_limits<int>::max()) store.SetInt(SessionCountKey, count + 1);
    return count == 0;
}

}  // namespace App::Services
