// The data provider: content files into records (order, localized paths,
// missing pieces), the saved progress in the store, the launch count, and a
// stored progress that cannot be read, of every kind.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/Engine.h"
#include "engine/data/KeyValueStore.h"
#include "game/services/DataProvider.h"
#include "game/tools/AES.h"

using App::Entity::UserProgress;
using App::Services::ContentError;
using App::Services::DataProvider;
using App::Tools::AES;
namespace fs = std::filesystem;

namespace {

// A content folder of the test's own, and an engine whose store is in memory.
class DataProviderTest : public ::testing::Test {
  protected:
    // The folder name joins two random draws, so test processes running at once do not share
    // content. Tests write their files after the engine exists, so the provider has to read the
    // folder when a load is called.
    DataProviderTest() {
        std::random_device rd;
        assets =
            fs::temp_directory_path() / ("pairhunt-provider-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(assets);
        engine = std::make_unique<engine::Engine>(
            engine::EngineOptions{.virtualClock = true, .assetsDir = assets});
    }
    // The engine goes first because as a member it would otherwise outlive this body, and its
    // folder would be deleted under it. One test also keeps databases inside this folder.
    ~DataProviderTest() override {
        engine.reset();
        fs::remove_all(assets);
    }

    // Replaces a file that already exists, which the broken level test relies on. The temporary
    // stream closes at the end of the statement, so the text is on disk before the next load.
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((assets / path).parent_path());
        std::ofstream(assets / path) << text;
    }

    fs::path assets;
    std::unique_ptr<engine::Engine> engine;
    // Built before the constructor's body creates the engine and destroyed after the engine is
    // gone, so its own constructor and destructor must not need one. One test also swaps engines
    // beneath it, so it must not hold on to a store between calls.
    DataProvider provider;
};

// Sorted as text the keys would run 1, 10, 2, 3, 9; sorted as numbers, 10 comes last.
TEST_F(DataProviderTest, LevelsComeSortedByTheirNumberNotTheirText) {
    for (const char* key : {"10", "1", "9", "2"})
        Write(std::string("Levels/") + key + ".json", R"({"key":")" + std::string(key) + "\"}");
    // The file name does not decide the order; the key does.
    Write("Levels/a.json", R"({"key":"3","rows":4})");
    std::vector<std::string> keys;
    for (const auto& level : provider.LoadLevelsData()) keys.push_back(level.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"1", "2", "3", "9", "10"}));
}

// One bad file fails the whole load, even beside a good one: a level key must be a number, and
// "two" is not.
TEST_F(DataProviderTest, ABrokenLevelFileIsAnErrorNamingTheFile) {
    Write("Levels/1.json", R"({"key":"1"})");
    Write("Levels/2.json", R"({"key":"two"})");
    // Caught by hand rather than with EXPECT_THROW because the message has to be searched for the
    // file's name.
    try {
        provider.LoadLevelsData();
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Levels/2"), std::string::npos) << e.what();
    }
    // The same file, now cut off in the middle of its JSON. A syntax error has to arrive as a
    // ContentError too, not as the parser's own exception.
    Write("Levels/2.json", R"({"key":"2","tileSize":)");
    EXPECT_THROW(provider.LoadLevelsData(), ContentError);
}

TEST_F(DataProviderTest, BoostersTakeTheirTextsFromPathsOnTheirKey) {
    EXPECT_TRUE(provider.LoadBoostersData().empty());  // no catalogue at all
    Write(
        "Localization/en.json",
        R"({"booster.type.x2":"Double","booster.type.x2.description":"Doubles","booster.type.help":"Help"})");
    // Three degrees of completeness: x2 has a name and a description, help only a name, freeze
    // neither. The unknown field "extra" must not stop the load, and the records keep the order of
    // the file.
    Write("boosters.json", R"({"boosters":[{"key":"x2","oneCost":40,"packCost":160,"packCount":5,"extra":1},)"
                           R"({"key":"help","startCount":3},{"key":"freeze"}]})");
    auto boosters = provider.LoadBoostersData();
    ASSERT_EQ(boosters.size(), 3u);
    EXPECT_EQ(boosters[0].key, "x2");
    ASSERT_TRUE(boosters[0].localizedName);
    EXPECT_EQ(boosters[0].localizedName->Path(), "Localization/booster.type.x2");
    ASSERT_TRUE(boosters[0].localizedDescription);
    EXPECT_EQ(boosters[0].localizedDescription->Path(), "Localization/booster.type.x2.description");
    EXPECT_EQ(boosters[0].localizedName->GetLocalizedString(), "Double");
    EXPECT_EQ(boosters[0].packCount, 5);
    EXPECT_EQ(boosters[1].packCount, 0);  // missing from the file
    EXPECT_EQ(boosters[1].startCount, 3);
    EXPECT_TRUE(boosters[1].localizedName);
    EXPECT_FALSE(boosters[1].localizedDescription);  // no such text
    EXPECT_FALSE(boosters[2].localizedName);
}

// The index alone decides which files are read and in what order: "c", "missing", "a" gives two
// records, c and then a. The record from a.json has the key "speed", and its texts are found by
// that key, not by the file name.
TEST_F(DataProviderTest, AchievementsFollowTheIndexSkipMissingFilesAndUseTheirKeyForTexts) {
    EXPECT_TRUE(provider.LoadAchievementsData().empty());
    Write("Localization/en.json",
          R"({"achievement.type.speed.name":"Speed","achievement.type.speed.goal":"In {0} s"})");
    Write("achievements.json", R"({"names":["c","missing","a"]})");
    Write(
        "Achievement/a.json",
        R"({"key":"speed","achievement":0,"type":1,"levels":[{"goal":2.5,"reward":10,"iconName":"speed_1"}]})");
    Write("Achievement/c.json", R"({"key":"c","achievement":4})");
    auto list = provider.LoadAchievementsData();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].key, "c");
    EXPECT_TRUE(list[0].levels.empty());
    EXPECT_FALSE(list[0].localizedName);
    EXPECT_EQ(list[1].key, "speed");
    ASSERT_TRUE(list[1].localizedName);
    EXPECT_EQ(list[1].localizedName->Path(), "Localization/achievement.type.speed.name");
    EXPECT_EQ(list[1].localizedDescription->Path(), "Localization/achievement.type.speed.goal");
    EXPECT_FLOAT_EQ(list[1].GetGoal(0), 2.5f);
    // There is a single tier, so index 0 is the last valid one.
    EXPECT_THROW(list[1].GetGoal(1), std::out_of_range);
    // The tier's picture exists only once its sprite does.
    EXPECT_FALSE(list[1].GetIcon(0));
    Write("Sprites/Achievement/speed_1.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    // The same record answers differently once the file exists, without a reload, so the picture
    // is looked up at the call. The path comes back without its extension.
    EXPECT_EQ(list[1].GetIcon(0), "Sprites/Achievement/speed_1");
}

TEST_F(DataProviderTest, NoStoredProgressGivesANewRecordAndLoadingWritesNothing) {
    auto& store = engine::Prefs();
    EXPECT_EQ(provider.LoadUserProgress().ToJson(), UserProgress().ToJson());
    // An empty string counts as no progress, not as an unreadable one. The fallback "unchanged"
    // below tells a stored empty string from a key that was removed.
    store.SetString("progress", "");
    auto load = provider.LoadUserProgressChecked();
    EXPECT_FALSE(load.problem);
    EXPECT_EQ(load.progress.ToJson(), UserProgress().ToJson());
    EXPECT_EQ(store.GetString("progress", "unchanged"), "");
    EXPECT_FALSE(store.HasKey("progress_unreadable_1"));
}

TEST_F(DataProviderTest, SavedProgressReadsBack) {
    UserProgress progress;
    progress.ChangeRuby(12);
    progress.AddUserLevel(App::Entity::UserLevel("1")).score = 90;
    provider.SaveProgress(progress);
    const std::string stored = engine::Prefs().GetString("progress");
    // Fixes the stored form itself: the record's JSON, encrypted with the record's password. The
    // round trip alone would still pass if both directions changed together, and players' existing
    // saves would then stop loading.
    EXPECT_EQ(AES::Decrypt(stored, UserProgress::password), progress.ToJson());
    EXPECT_EQ(provider.LoadUserProgress().ToJson(), progress.ToJson());
}

// The question itself does the counting: each call adds one to session_count, and only the call
// that brings it to 1 answers true. Asking twice in one run therefore counts two launches.
TEST_F(DataProviderTest, CountsLaunches) {
    auto& store = engine::Prefs();
    EXPECT_TRUE(provider.IsFirstSession());
    EXPECT_EQ(store.GetInt("session_count"), 1);
    EXPECT_FALSE(provider.IsFirstSession());
    EXPECT_EQ(store.GetInt("session_count"), 2);
}

TEST_F(DataProviderTest, AnUnreadableProgressIsKeptAsideAndANewRecordUsed) {
    const std::string pw = UserProgress::password;
    struct Case {
        std::string name, stored, why;
    };
    // The cases fail at successive stages. The first two are refused as ciphertext ("short" is 5
    // bytes, less than one 16-byte AES block), the next two decrypt to something that is no
    // record, and the last three are JSON that breaks a rule of the record.
    const Case cases[] = {
        {"not Base64", "this is not base64!", "not an encrypted record"},
        {"not whole blocks", AES::ToBase64("short"), "not an encrypted record"},
        {"a wrong key", AES::Encrypt(std::string(R"({"ruby":5})"), "another-password-xyz"),
         "not a progress record"},
        {"not JSON", AES::Encrypt(std::string("ruby=5"), pw), "not a progress record"},
        {"a key twice", AES::Encrypt(std::string(R"({"ruby":5,"ruby":500})"), pw), "appears twice"},
        {"an entry twice", AES::Encrypt(std::string(R"({"levels":[{"key":"1"},{"key":"1"}]})"), pw), "twice"},
        {"a negative balance", AES::Encrypt(std::string(R"({"ruby":-100})"), pw), "negative"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine, so a fresh store in memory, for each case.
        engine.reset();
        // The reset above has to come first: assignment alone would construct the new engine while
        // the old one was still alive.
        engine = std::make_unique<engine::Engine>(
            engine::EngineOptions{.virtualClock = true, .assetsDir = assets});
        auto& store = engine::Prefs();
        store.SetString("progress", c.stored);
        auto load = provider.LoadUserProgressChecked();
        ASSERT_TRUE(load.problem);
        EXPECT_NE(load.problem->find(c.why), std::string::npos) << *load.problem;
        EXPECT_NE(load.problem->find("progress_unreadable_1"), std::string::npos) << *load.problem;
        EXPECT_EQ(load.progress.ToJson(), UserProgress().ToJson());
        EXPECT_EQ(load.backupKey, "progress_unreadable_1");
        EXPECT_EQ(store.GetString("progress_unreadable_1"), c.stored);
        EXPECT_EQ(store.GetString("progress"), c.stored);  // untouched until the next save

        // A run that ends without saving finds the same value: it is not kept twice.
        EXPECT_EQ(provider.LoadUserProgressChecked().backupKey, "progress_unreadable_1");
        EXPECT_FALSE(store.HasKey("progress_unreadable_2"));

        // The next save replaces "progress" and leaves the kept value.
        provider.SaveProgress(load.progress);
        EXPECT_EQ(store.GetString("progress_unreadable_1"), c.stored);
        EXPECT_EQ(provider.LoadUserProgressChecked().problem, std::nullopt);

        // Another unreadable value later gets a key of its own.
        store.SetString("progress", "@@@@");
        // Key 1 already holds a different value, so the next number is taken. Only an identical
        // value reuses an existing copy.
        EXPECT_EQ(provider.LoadUserProgressChecked().backupKey, "progress_unreadable_2");
        EXPECT_EQ(store.GetString("progress_unreadable_1"), c.stored);
    }
}

// A "progress" that is not a stored string is no new player: the store answers
// it as absent (a number) or passes over its row (a kind it never writes), and
// the next save would replace the only copy. It is reported and kept aside.
TEST_F(DataProviderTest, AProgressOfTheWrongKindIsKeptAsideNotOverwritten) {
    struct Case {
        std::string name;
        // Both are pasted into the INSERT as SQL expressions, so text carries its own quotes and
        // char(27)||'[2J' is evaluated by SQLite.
        std::string kind, value;  // the row as SQL
        // A fragment the message must contain, and the text expected in the kept copy; NULL is
        // kept as an empty string.
        std::string why, kept;
    };
    // The first two rows have a kind that agrees with their value but is not a string; in the
    // others the kind and the value disagree or the kind is unknown. The last kind begins with an
    // escape character, which the message must show as "?".
    const Case cases[] = {
        {"an integer row", "'int'", "42", "stored as an integer", "42"},
        {"a float row", "'float'", "2.5", "stored as a floating-point number", "2.5"},
        {"NULL", "'string'", "NULL", R"((kind "string" holding NULL))", ""},
        {"a string kind holding an integer", "'string'", "7", R"((kind "string" holding an integer))", "7"},
        {"a string kind holding a float", "'string'", "0.5", R"((kind "string" holding a floating-point)",
         "0.5"},
        {"an unknown kind", "'text'", "'abc'", R"((kind "text" holding text))", "abc"},
        {"an int kind holding text", "'int'", "'AAAA'", R"((kind "int" holding text))", "AAAA"},
        {"a kind of control characters", "char(27)||'[2J'", "'x'", R"((kind "?[2J" holding text))", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer difference is the case's index, giving each case a database of its own. It
        // lies under the assets folder, so the fixture's destructor removes it.
        const fs::path data = assets / ("data-" + std::to_string(&c - cases));
        fs::create_directories(data);
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open((data / "store.db").c_str(), &db), SQLITE_OK);
            // The value column is declared without a type, so SQLite keeps each value as given: 7
            // stays an integer and 0.5 a floating-point number.
            const std::string sql =
                "PRAGMA journal_mode=WAL; CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT "
                "NULL, "
                "value); INSERT INTO kv VALUES ('progress', " +
                c.kind + ", " + c.value + ");";
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
                << sqlite3_errmsg(db);
            // Closed before the engine opens the same file.
            sqlite3_close(db);
        }
        // Stands for a relaunch: the old engine is gone before a new one opens the same data
        // folder, so whatever is read afterwards came from disk.
        auto run = [&] {
            engine.reset();
            engine = std::make_unique<engine::Engine>(
                engine::EngineOptions{.virtualClock = true, .dataDir = data, .assetsDir = assets});
        };
        run();
        testing::internal::CaptureStderr();
        DataProvider first;
        auto load = first.LoadUserProgressChecked();
        // Taken before the first assertion, since an ASSERT that returned early would leave stderr
        // captured for the tests that follow.
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(load.problem);
        EXPECT_NE(load.problem->find(c.why), std::string::npos) << *load.problem;
        EXPECT_NE(said.find("progress_unreadable_1"), std::string::npos) << said;
        for (unsigned char ch : *load.problem) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << *load.problem;
        EXPECT_EQ(load.progress.ToJson(), UserProgress().ToJson());
        // The fallback "absent" separates the NULL row's copy, which is an empty string, from no
        // copy at all.
        EXPECT_EQ(engine::Prefs().GetString("progress_unreadable_1", "absent"), c.kept);

        // The next save replaces "progress"; the next run reads it and the copy stays.
        UserProgress progress;
        progress.ChangeRuby(9);
        first.SaveProgress(progress);
        run();
        DataProvider second;
        auto again = second.LoadUserProgressChecked();
        // The message is dereferenced only when the expectation fails, which is exactly when there
        // is a problem to print.
        EXPECT_FALSE(again.problem) << *again.problem;
        // The save must replace the row's kind along with its value; an "int" row left as such
        // would be reported again here.
        EXPECT_EQ(again.progress.Ruby(), 9);
        EXPECT_EQ(engine::Prefs().GetString("progress_unreadable_1", "absent"), c.kept);
    }
}

TEST_F(DataProviderTest, AStoredValueLongerThanAnyRecordIsRefusedBeforeDecrypting) {
    // Every character is valid Base64, so only the length can be at fault. Four characters decode
    // to three bytes, so this text stands for one and a half times the longest record.
    engine::Prefs().SetString("progress", std::string(UserProgress::MaxTextLength * 2, 'A'));
    testing::internal::CaptureStderr();
    auto load = provider.LoadUserProgressChecked();
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(load.problem);
    EXPECT_NE(load.problem->find("more than a record of at most"), std::string::npos) << *load.problem;
    // A value refused for its length is still kept aside like the others.
    EXPECT_EQ(load.backupKey, "progress_unreadable_1");
}

TEST_F(DataProviderTest, ProblemMessagesStayPrintable) {
    // Garbage after decryption may be quoted by the reader; it must not reach the log raw.
    engine::Prefs().SetString("progress",
                              AES::Encrypt(std::string("\x01\xFE\xFF garbage", 11), UserProgress::password));
    auto load = provider.LoadUserProgressChecked();
    ASSERT_TRUE(load.problem);
    // Printed as a number, so that a failure does not itself put the raw byte into the log.
    for (unsigned char ch : *load.problem) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << int(ch);
}

}  // namespace
