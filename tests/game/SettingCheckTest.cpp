// Settings stored with another kind than the game writes, or a number beyond
// what the store's kind can hold, as a store edited by hand has them: each is
// reported on stderr naming the key, what it holds and what is used instead,
// and the game goes on with that; sound values say nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/data/KeyValueStore.h"
#include "game/managers/DataManager.h"
#include "game/managers/MusicManager.h"

namespace {

namespace fs = std::filesystem;
using App::Managers::DataManager;
using App::Managers::MusicManager;

// Writes an SQLite store by hand, starts an engine over it, and compares what that start prints on
// stderr, and the values it ends up with, against a table of cases. WriteStore has to run before
// StartRun, because the rows must be on disk when the managers read them. StartRun replaces the
// engine kept in the fixture, so a MusicManager from an earlier run must not be used after the
// next start. All stores lie under one temporary root that TearDown removes.
class SettingCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string, and
        // root can be taken from it only after the call.
        std::string pattern = (fs::temp_directory_path() / "pairhunt-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override {
        // The engine goes first, so nothing of it is still running on the directory when that is
        // removed. The error_code form keeps a failed removal from throwing out of TearDown.
        engine.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // A store file holding `rows` ("('key', 'kind', value)"), as SQL writes them.
    void WriteStore(const fs::path& data, const std::string& rows) {
        fs::create_directories(data);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((data / "store.db").c_str(), &db), SQLITE_OK);
        // The value column has no declared type, so SQLite keeps each value as the row gives it:
        // 'loud' stays text and 7 stays an integer, whatever the kind column next to it says.
        const std::string sql =
            "PRAGMA journal_mode=WAL; CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, "
            "value); INSERT INTO kv VALUES " +
            rows + ";";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    // The run's start as the game makes it: the data store, then the music.
    MusicManager* StartRun(const fs::path& data) {
        // Assigning a new engine alone would construct it while the old one still lives; the reset
        // makes sure there is only one at a time.
        engine.reset();
        engine = std::make_unique<engine::Engine>(
            engine::EngineOptions{.virtualClock = true, .headless = true, .dataDir = data});
        DataManager::Instance();
        auto* o = engine::SceneObject::Create("Music");
        // The object stays inactive while it is put together, so the manager already has both
        // audio sources when the object becomes active.
        o->SetActive(false);
        auto* manager = o->AddComponent<MusicManager>();
        manager->music = o->AddComponent<engine::AudioSource>();
        manager->sound = o->AddComponent<engine::AudioSource>();
        o->SetActive(true);
        return manager;
    }

    fs::path root;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(SettingCheckTest, ASettingOfTheWrongKindIsReportedAndReplacedByWhatIsUsed) {
    struct Case {
        const char* what;
        std::string rows;
        std::vector<std::string> said;  // empty: nothing at all
        float music, sound;
        int sessions;  // "session_count" after the start
    };
    // A stored count of 4 becomes 5 after the start, and one that is absent or of the wrong kind
    // gives 1. The largest int stays as it is, since one more would overflow. Adjacent literals
    // without a comma form one expected fragment; a comma starts another.
    const std::vector<Case> cases = {
        {"sound values",
         "('music_volume', 'float', 0.5), ('sound_volume', 'float', 0), ('session_count', 'int', 4)",
         {},
         0.5f,
         0.0f,
         5},
        {"a volume stored as text",
         "('music_volume', 'string', 'loud')",
         {R"(the setting "music_volume" is stored as a text ("loud"), not as a floating-point number; )"
          "the default 0.2 is used instead"},
         0.2f,
         0.9f,
         1},
        {"a volume stored as an integer",
         "('sound_volume', 'int', 1)",
         {R"(the setting "sound_volume" is stored as an integer (1), not as a floating-point number; )"
          "the default 0.9 is used instead"},
         0.2f,
         0.9f,
         1},
        {"a volume out of range",
         "('music_volume', 'float', 7), ('sound_volume', 'float', -2)",
         {R"(the setting "music_volume" is 7, not a volume from 0 to 1; 1 is used instead)",
          R"(the setting "sound_volume" is -2, not a volume from 0 to 1; 0 is used instead)"},
         1.0f,
         0.0f,
         1},
        {"a launch count beyond an int",
         "('session_count', 'int', 9223372036854775807)",
         {R"(key "session_count" in )",
          "holds 9223372036854775807, beyond the range of a stored int; it is read as 2147483647"},
         0.2f,
         0.9f,
         std::numeric_limits<int>::max()},
        {"a launch count stored as text",
         "('session_count', 'string', 'many')",
         {R"(the setting "session_count" is stored as a text ("many"), not as an integer; )"
          "a count from 0 is used instead"},
         0.2f,
         0.9f,
         1},
        {"other settings",
         "('select_x2', 'float', 1.0), ('last_level_page', 'string', '2')",
         {R"(the setting "select_x2" is stored as a floating-point number (1), not as an integer; )"
          "the default choice is used instead",
          R"(the setting "last_level_page" is stored as a text ("2"), not as an integer; )"
          "the first page is used instead"},
         0.2f,
         0.9f,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The distance from the first element is the case's index, giving data-0 to data-6. This
        // needs c to be a reference into the vector, and a directory per case keeps CREATE TABLE
        // from meeting an existing table.
        const fs::path data = root / ("data-" + std::to_string(&c - cases.data()));
        WriteStore(data, c.rows);
        ::testing::internal::CaptureStderr();
        MusicManager* music = StartRun(data);
        const std::string said = ::testing::internal::GetCapturedStderr();
        // Silence is demanded only where no message is expected. The other cases look for
        // fragments, so further output beside them does not fail the test.
        if (c.said.empty()) {
            EXPECT_EQ(said, "");
        }
        for (const auto& line : c.said) EXPECT_NE(said.find(line), std::string::npos) << said;
        EXPECT_FLOAT_EQ(music->GetMusicVolume(), c.music);
        EXPECT_FLOAT_EQ(music->GetSoundVolume(), c.sound);
        EXPECT_EQ(engine::Prefs().GetInt("session_count", -1), c.sessions);
    }
}

}  // namespace
