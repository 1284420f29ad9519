// The one reader of the game's content and of the saved progress. It turns
// the level files, the booster catalogue and the achievement catalogue into
// records (attaching the localized texts the screens show), reads and writes
// the encrypted progress under the store key "progress", and counts launches
// under "session_count". Its one piece of state is a backup still to be
// written (below); the data manager calls each load once per run.
//
// Content ships with the game and is checked by the content tests, but a
// broken file still gives a clear error naming the file (ContentError) rather
// than the reader's bare message.
//
// A stored progress that cannot be read (stored as a number or in a row of a
// kind the store does not load, too large, not Base64, not whole blocks, a
// wrong key, not JSON, a key twice, values our writer never makes, more than
// a record may hold) does not stop the game: the checked load reports why, keeps the unreadable value
// under a backup key "progress_unreadable_<n>" (the same value is never kept
// twice) and hands back a new record. The value under "progress" itself is
// left alone until the next save replaces it. A backup that the disk refused
// (full, read-only) is tried again by each save, and until it is written the
// save does not replace "progress": the unreadable value stays on the disk
// under one key or the other.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/entity/Achievement.h"
#include "game/entity/Booster.h"
#include "game/entity/Level.h"
#include "game/entity/UserProgress.h"

namespace App::Services {

// A content file that cannot be read: names the resource and what is wrong.
class ContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class DataProvider {
  public:
    static constexpr const char* ProgressKey = "progress";
    static constexpr const char* SessionCountKey = "session_count";
    static constexpr const char* UnreadablePrefix = "progress_unreadable_";

    // The result of reading the saved progress.
    struct ProgressLoad {
        Entity::UserProgress progress;
        std::optional<std::string> problem;  // why the stored value could not be read
        std::string backupKey;               // where that value is kept
    };

    // Every level file in "Levels", sorted by level number (so "10" after
    // "9"). Throws ContentError naming the file.
    std::vector<Entity::Level> LoadLevelsData() const;
    // The catalogue "boosters"; empty when there is none. Throws ContentError.
    std::vector<Entity::Booster> LoadBoostersData() const;
    // The achievements the index "achievements" names, in its order; names
    // without a file are skipped. Throws ContentError.
    std::vector<Entity::Achievement> LoadAchievementsData() const;

    // The saved progress, or a new record when none is stored or the stored
    // value cannot be read (see above). Loading never writes "progress".
    ProgressLoad LoadUserProgressChecked() const;
    Entity::UserProgress LoadUserProgress() const { return LoadUserProgressChecked().progress; }
    // Encrypts the record's JSON and stores it under "progress".
    void SaveProgress(const Entity::UserProgress& progress) const;
    // Counts a launch; true when none was counted before.
    bool IsFirstSession() const;

    // Decrypts and reads a stored value. Throws AES::Error or
    // engine::JsonError saying what is wrong; a value longer than a record of
    // `UserProgress::MaxTextLength` could be is refused before decrypting.
    static Entity::UserProgress DecodeProgress(std::string_view stored);

  private:
    // The backup key and the unreadable value, while the disk has refused it.
    mutable std::optional<std::pair<std::string, std::string>> _unsavedBackup;
};

}  // namespace App::Services
