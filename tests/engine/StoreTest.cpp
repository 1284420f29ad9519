// The key-value store: kinds and defaults, persistence across reopening, and
// the rescue of files that cannot be read or written.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <random>
#include <set>

#include "engine/core/Engine.h"
#include "engine/data/KeyValueStore.h"

#include <sqlite3.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards.
class StoreFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A random part beside the test name keeps runs that overlap from opening the same
        // database.
        dir = fs::temp_directory_path() /
              ("pairhunt-store-" + std::string(info->name()) + "-" + std::to_string(std::random_device{}()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "store.db";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Lists the damaged databases that were moved aside. SQLite's side files, -wal and -shm, are
    // skipped, so that one rescue counts as one entry.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().rfind("store.db.corrupt-", 0) == 0 &&
                entry.path().filename().string().find("-wal") == std::string::npos &&
                entry.path().filename().string().find("-shm") == std::string::npos)
                found.push_back(entry.path());
        return found;
    }

    // Binary mode keeps the bytes as they are, since the tests compare damaged files exactly. The
    // empty braces stand for the end-of-stream iterator.
    static std::string ReadAll(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void WriteAll(const fs::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    fs::path dir, file;
};

// Every kind answers only for its own kind; the other getters give their
// defaults, as if the key were absent.
void ExpectKinds(const KeyValueStore& s) {
    EXPECT_EQ(s.GetString("name"), "Ann");
    EXPECT_EQ(s.GetInt("name", -7), -7);
    EXPECT_EQ(s.GetFloat("name", 1.5f), 1.5f);
    // The smallest and largest int check that the full range survives the way through the store.
    EXPECT_EQ(s.GetInt("count"), INT_MIN);
    EXPECT_EQ(s.GetString("count", "none"), "none");
    EXPECT_EQ(s.GetFloat("count", 2.5f), 2.5f);
    // Compared exactly: 0.2 has no exact binary form, so a detour through rounded text could
    // return a neighbouring float.
    EXPECT_EQ(s.GetFloat("volume"), 0.2f);
    EXPECT_EQ(s.GetInt("volume", 3), 3);
    EXPECT_EQ(s.GetString("volume", "x"), "x");
    EXPECT_EQ(s.GetInt("max"), INT_MAX);
    EXPECT_EQ(s.GetString("empty", "def"), "");
    EXPECT_TRUE(s.HasKey("empty"));
    // Five bytes with a NUL in the middle and two that are not valid UTF-8. Strings are kept by
    // length and not read as text.
    EXPECT_EQ(s.GetString("binary"), std::string("a\0b\xff\xfe", 5));
    EXPECT_EQ(s.GetString("текст"), "значение ✓");
    // Quotes in the key and in the value would end a literal if they were pasted into an SQL
    // statement; both must come back unchanged.
    EXPECT_EQ(s.GetString("quote'\"key"), "'); DROP TABLE kv; --");
    // The later string took the place of the int 5, so the int getter falls back to its default of
    // 0. A key has one kind at a time.
    EXPECT_EQ(s.GetInt("kind_changed"), 0);
    EXPECT_EQ(s.GetString("kind_changed"), "now a string");
    EXPECT_FALSE(s.HasKey("missing"));
    EXPECT_EQ(s.GetString("missing", "d"), "d");
    EXPECT_EQ(s.GetInt("missing", 9), 9);
    EXPECT_EQ(s.GetFloat("missing", 0.9f), 0.9f);
}

void WriteKinds(KeyValueStore& s) {
    s.SetString("name", "Ann");
    s.SetInt("count", INT_MIN);
    s.SetFloat("volume", 0.2f);
    s.SetInt("max", INT_MAX);
    s.SetString("empty", "");
    s.SetString("binary", std::string("a\0b\xff\xfe", 5));
    s.SetString("текст", "значение ✓");
    s.SetString("quote'\"key", "'); DROP TABLE kv; --");
    // Written twice with different kinds: the second write must replace the first, not stand
    // beside it.
    s.SetInt("kind_changed", 5);
    s.SetString("kind_changed", "now a string");
}

}  // namespace

TEST(Store, KindsInMemory) {
    // A store without a path lives in memory only. That is a normal mode, so Problem stays empty.
    KeyValueStore s{fs::path{}};
    WriteKinds(s);
    ExpectKinds(s);
    EXPECT_FALSE(s.IsPersistent());
    EXPECT_FALSE(s.Problem());
}

TEST_F(StoreFiles, KindsSurviveReopening) {
    {
        // The block closes the store, and closing must bring pending writes to the file, as there
        // is no Flush here.
        KeyValueStore s(file);
        ASSERT_TRUE(s.IsPersistent()) << s.Problem().value_or("");
        WriteKinds(s);
        ExpectKinds(s);
    }
    KeyValueStore again(file);
    // Reading the optional in the message is fine: googletest evaluates the streamed part only
    // when the check fails, and then a problem is present.
    EXPECT_FALSE(again.Problem()) << *again.Problem();
    ExpectKinds(again);
}

TEST_F(StoreFiles, DeletesSurviveReopening) {
    {
        KeyValueStore s(file);
        s.SetInt("a", 1);
        s.SetInt("b", 2);
        s.SetString("c", "3");
        s.DeleteKey("b");
        // Deleting a key that is not there is allowed and changes nothing.
        s.DeleteKey("never there");
        EXPECT_FALSE(s.HasKey("b"));
    }
    {
        KeyValueStore s(file);
        EXPECT_EQ(s.GetInt("a"), 1);
        EXPECT_FALSE(s.HasKey("b"));
        EXPECT_EQ(s.GetString("c"), "3");
        s.DeleteAll();
        EXPECT_FALSE(s.HasKey("a"));
        // Set after DeleteAll, so the order of changes must hold on the way to the file; carried
        // out the other way round, this key would be lost.
        s.SetInt("after", 4);
    }
    KeyValueStore s(file);
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_FALSE(s.HasKey("c"));
    EXPECT_EQ(s.GetInt("after"), 4);
    EXPECT_FALSE(s.Problem());
}

// A run that sets only what it read (the volumes it restores, say) writes
// nothing: no transaction, no wait for the disk.
TEST_F(StoreFiles, WritingTheValueAKeyHoldsTouchesNoDisk) {
    KeyValueStore s(file);
    s.SetInt("count", 3);
    s.SetFloat("volume", 0.2f);
    s.SetString("name", "Ann");
    // Flush waits until the writes so far have reached the file. Without it the size read below
    // could still be growing.
    ASSERT_TRUE(s.Flush());
    fs::path wal = file;
    // Appends to the file name itself, giving "store.db-wal", SQLite's write-ahead log; the /
    // operator would make a subfolder.
    wal += "-wal";
    const auto size = fs::file_size(wal);
    // Commits are added to the log, so if one of these 200 calls wrote something the file would
    // grow. An unchanged size shows that they were dropped before reaching SQLite.
    for (int i = 0; i < 50; ++i) {
        s.SetInt("count", 3);
        s.SetFloat("volume", 0.2f);
        s.SetString("name", "Ann");
        s.DeleteKey("never there");
    }
    ASSERT_TRUE(s.Flush());
    EXPECT_EQ(fs::file_size(wal), size);
    // Another kind, a float that differs only in its sign, or a value set
    // again after the store was emptied is a change, and reaches the file.
    s.SetFloat("count", 3.0f);
    s.SetFloat("zero", 0.0f);
    // 0.0f == -0.0f is true, so a plain comparison would take this for the value already held and
    // drop the write.
    s.SetFloat("zero", -0.0f);
    s.DeleteAll();
    // The same text was stored before DeleteAll. If the store still remembered it, this write
    // would be skipped and the name missing from the file.
    s.SetString("name", "Ann");
    ASSERT_TRUE(s.Flush());
    EXPECT_GT(fs::file_size(wal), size);
    s.SetFloat("zero", 0.0f);
    s.SetFloat("zero", -0.0f);
    ASSERT_TRUE(s.Flush());
    KeyValueStore reopened(file);
    EXPECT_EQ(reopened.GetString("name"), "Ann");
    // The default of 1 has no sign bit, so a missing key fails this check as well as a lost sign.
    EXPECT_TRUE(std::signbit(reopened.GetFloat("zero", 1)));
    EXPECT_FALSE(reopened.HasKey("count"));
}

TEST_F(StoreFiles, EngineServiceUsesTheDataFolder) {
    {
        // Neither "nested" nor "data" exists yet, so the folders have to be made on the way to
        // opening the store.
        Engine engine{EngineOptions{.virtualClock = true, .dataDir = dir / "nested" / "data"}};
        Prefs().SetString("progress", "abc");
        // Prefs is a short way to the service of the running engine, not a second store.
        EXPECT_EQ(&Prefs(), &engine.Get<KeyValueStore>());
        EXPECT_TRUE(Prefs().IsPersistent());
        engine.Step(0.1f);
    }
    EXPECT_TRUE(fs::exists(dir / "nested" / "data" / "store.db"));
    {
        Engine engine{EngineOptions{.virtualClock = true, .dataDir = dir / "nested" / "data"}};
        EXPECT_EQ(Prefs().GetString("progress"), "abc");
    }
    // Without a data folder the engine has a store in memory, which sees nothing of what the
    // earlier engines saved.
    Engine engine{EngineOptions{.virtualClock = true}};
    EXPECT_FALSE(Prefs().IsPersistent());
    EXPECT_FALSE(Prefs().HasKey("progress"));
}

// Files that are not a readable store: each is moved aside byte for byte, the
// problem names the file, and a fresh store takes its place and keeps values.
TEST_F(StoreFiles, UnreadableFileIsMovedAsideAndTheGameGoesOn) {
    std::string validDb;
    {
        KeyValueStore s(file);
        // 400 values of 200 bytes come to 80,000 bytes, enough to spread over many pages, so the
        // cuts below hit real content and not only the start of the file.
        for (int i = 0; i < 400; ++i) s.SetString("key" + std::to_string(i), std::string(200, 'x'));
    }
    // Read only after the store is closed: SQLite moves the log into the main file when the last
    // connection closes, and before that the file may lack rows.
    validDb = ReadAll(file);
    ASSERT_GT(validDb.size(), 8192u);

    struct Case {
        std::string name;
        std::string bytes;
        std::string reason;  // part of SQLite's message
    };
    // A SQLite file starts with a header of 100 bytes. Kept alone, it looks like a database but
    // has no complete first page.
    std::string header = validDb.substr(0, 100);
    const Case cases[] = {
        {"garbage", "this is not a database at all, just some bytes \x01\x02\x03" + std::string(5000, '\x7f'),
         "not a database"},
        {"truncated", validDb.substr(0, validDb.size() / 2), "malformed"},
        {"header only", header, ""},
        {"scrambled pages", validDb.substr(0, 4096) + std::string(validDb.size() - 4096, '\x55'), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the aside copy and side files of the case before, so that the count of one below
        // belongs to this case, and an old log is not applied to the new bytes.
        for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
        WriteAll(file, c.bytes);

        KeyValueStore s(file);
        ASSERT_TRUE(s.Problem());
        EXPECT_NE(s.Problem()->find(file.string()), std::string::npos) << *s.Problem();
        EXPECT_NE(s.Problem()->find(c.reason), std::string::npos) << *s.Problem();
        auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadAll(aside[0]), c.bytes);
        EXPECT_NE(s.Problem()->find(aside[0].string()), std::string::npos) << *s.Problem();

        EXPECT_TRUE(s.IsPersistent());
        // The key was in the database the damaged bytes were cut from. The fresh store starts
        // empty and salvages nothing.
        EXPECT_FALSE(s.HasKey("key1"));
        s.SetInt("fresh", 1);
        EXPECT_TRUE(s.Flush());
        // Opened while the first store is still open, so the value is read from the file and not
        // from that store's memory.
        KeyValueStore again(file);
        EXPECT_FALSE(again.Problem()) << *again.Problem();
        EXPECT_EQ(again.GetInt("fresh"), 1);
    }
}

TEST_F(StoreFiles, SecondCorruptionKeepsTheFirstCopy) {
    // Opening alone starts the rescue, so the blocks need no writes. The two may follow within
    // moments, and the second aside name must still differ from the first.
    WriteAll(file, std::string(3000, 'a'));
    { KeyValueStore s(file); }
    WriteAll(file, std::string(3000, 'b'));
    { KeyValueStore s(file); }
    auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 2u);
    // Folder listing has no fixed order, so the contents are compared as a set.
    std::set<std::string> contents{ReadAll(aside[0]), ReadAll(aside[1])};
    EXPECT_EQ(contents, (std::set<std::string>{std::string(3000, 'a'), std::string(3000, 'b')}));
}

TEST_F(StoreFiles, FolderThatCannotBeMadeFallsBackToMemory) {
    // An ordinary file sits where the path needs a folder, so creating the folder fails whatever
    // rights the user has.
    WriteAll(dir / "blocker", "a file where a folder should be");
    KeyValueStore s(dir / "blocker" / "data" / "store.db");
    ASSERT_TRUE(s.Problem());
    EXPECT_NE(s.Problem()->find((dir / "blocker").string()), std::string::npos) << *s.Problem();
    EXPECT_FALSE(s.IsPersistent());
    s.SetInt("still", 3);
    EXPECT_EQ(s.GetInt("still"), 3);
    // The file in the way belongs to someone else, so it is neither replaced nor moved aside.
    EXPECT_EQ(ReadAll(dir / "blocker"), "a file where a folder should be");
}

TEST_F(StoreFiles, FailedWriteIsReportedAndHoldsForTheRun) {
    KeyValueStore s(file);
    // Written before the disk fills up, this value must reach the file even though a later write
    // fails.
    s.SetString("kept", "yes");
    s.SimulateDiskFullForTesting();
    // Far larger than the space free in a small database, so the write needs new pages, which a
    // full disk refuses.
    const std::string big(200000, 'z');
    // Taken at once, whatever the answer: the file refuses it as the write
    // reaches it (on the worker natively, a moment later; inline on the web).
    s.SetString("big", big);
    // Flush waits for the outcome, so the problem can be read reliably only after it.
    EXPECT_FALSE(s.Flush());
    ASSERT_TRUE(s.Problem());
    EXPECT_NE(s.Problem()->find("\"big\""), std::string::npos) << *s.Problem();
    EXPECT_NE(s.Problem()->find("full"), std::string::npos) << *s.Problem();
    // The refused value still answers from memory, so this run goes on as if it had been saved.
    EXPECT_EQ(s.GetString("big"), big);
    // While the file refuses, a write says so, and is held too.
    EXPECT_FALSE(s.SetInt("after", 1));
    EXPECT_EQ(s.GetInt("after"), 1);

    // A second store on the same file shows what really got there: the early value, and no part of
    // the big one.
    KeyValueStore other(file);
    EXPECT_FALSE(other.Problem()) << *other.Problem();
    EXPECT_EQ(other.GetString("kept"), "yes");
    EXPECT_FALSE(other.HasKey("big"));
}

// Another program holding the write lock: writes are taken at once and kept
// in memory, the lock is reported once, and when it is let go everything
// written meanwhile reaches the file, in order, the latest value of each key.
TEST_F(StoreFiles, ALockedFileKeepsTheValuesAndSavesThemWhenFree) {
    { KeyValueStore(file).SetInt("before", 1); }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once and not at the first write. Reading stays possible
    // under write-ahead logging, so the store below can still open and load "before".
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    ::testing::internal::CaptureStderr();
    {
        KeyValueStore s(file);
        EXPECT_EQ(s.GetInt("before"), 1);
        for (int i = 0; i < 50; ++i) s.SetInt("count", i);
        s.SetString("name", "Ann");
        s.DeleteKey("before");
        // False means not saved yet, not lost: the changes stay queued. The second failed Flush
        // below must add no second report.
        EXPECT_FALSE(s.Flush());
        s.SetString("later", "x");
        EXPECT_FALSE(s.Flush());
        EXPECT_EQ(s.GetInt("count"), 49);
        EXPECT_FALSE(s.HasKey("before"));
        ASSERT_TRUE(s.Problem());
        EXPECT_NE(s.Problem()->find("locked"), std::string::npos) << *s.Problem();

        // Ending the transaction lets the lock go, and the next Flush writes the whole backlog.
        ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_TRUE(s.Flush());
    }
    // Taken after the store has closed, so a report made while closing would be counted too.
    const std::string said = ::testing::internal::GetCapturedStderr();
    size_t reports = 0;
    // Counts how often the message occurs, starting each search one character past the last hit.
    // Two failed flushes must still give one report.
    for (size_t at = said.find("locked by another"); at != std::string::npos;
         at = said.find("locked by another", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u) << said;
    sqlite3_close(other);

    KeyValueStore again(file);
    // Of the 50 writes to this key the last one, 49, counts, whether the earlier ones were written
    // or skipped.
    EXPECT_EQ(again.GetInt("count"), 49);
    EXPECT_EQ(again.GetString("name"), "Ann");
    EXPECT_EQ(again.GetString("later"), "x");
    EXPECT_FALSE(again.HasKey("before"));
}
