// The saved progress record: its exact JSON layout, its shared entries and
// dictionaries, and the saved forms it refuses to read.
#include <gtest/gtest.h>

#include "engine/data/Json.h"
#include "game/entity/UserProgress.h"

using namespace App::Entity;

namespace {

// Holds the saved form of a progress record to exact text: records are filled by hand, written
// with ToJson, and text is read with FromJson and compared again. Entries are reached through
// dictionaries that are made anew on request but share their entries with the record, so an edit
// through one shows in the next save. Refusals come in two kinds: the reader throws
// engine::JsonError with the path of the bad value, while adding to a record or dictionary throws
// standard exceptions. Each test builds its own records, so their order does not matter.
TEST(UserProgress, ANewRecordSavesFourKeysInOrder) {
    UserProgress progress;
    EXPECT_EQ(progress.ToJson(), R"({"ruby":0,"achievements":[],"levels":[],"boosters":[]})");
    EXPECT_EQ(progress.Ruby(), 0);
    EXPECT_EQ(progress.levelStar, std::vector<int>(3, 0));
    EXPECT_EQ(progress.totalScore + progress.totalStar + progress.newAchieve, 0);
}

TEST(UserProgress, SavesEntriesInTheOrderAddedAndLeavesOutRunTimeFields) {
    UserProgress progress;
    progress.ChangeRuby(40);
    // A negative change is a spend: 40 - 15 leaves the 25 expected in the text.
    progress.ChangeRuby(-15);
    // The add returns a reference to the stored entry, not to the argument, so a score set
    // afterwards still reaches the save.
    progress.AddUserLevel(UserLevel("2")).score = 300;
    progress.AddUserLevel(UserLevel("1")).isOpen = true;
    progress.AddUserBooster(UserBooster("x2", 1));
    progress.AddUserBooster(UserBooster("freeze", 3));
    auto& a = progress.AddUserAchievement(UserAchievement("jackpot"));
    a.level = 2;
    a.reward = 1;
    progress.totalScore = 999;  // derived, never saved
    // Level "2" stands before "1" because it was added first; sorting by key on the way out would
    // break this text.
    const std::string saved = R"({"ruby":25,"achievements":[{"key":"jackpot","level":2,"reward":1}],)"
                              R"("levels":[{"key":"2","score":300},{"key":"1","score":0}],)"
                              R"("boosters":[{"key":"x2","count":1},{"key":"freeze","count":3}]})";
    EXPECT_EQ(progress.ToJson(), saved);
    UserProgress back = UserProgress::FromJson(saved);
    // Writing the read record again must give the same text, which shows a field that the reader
    // drops or changes.
    EXPECT_EQ(back.ToJson(), saved);
    EXPECT_EQ(back.Ruby(), 25);
    // Level "1" was open when saved, but the flag is not in the text, so it comes back at its
    // default.
    EXPECT_FALSE(back.UserLevels()["1"].isOpen);
}

TEST(UserProgress, ReadsKeysInAnyOrderAndSkipsUnknownOnes) {
    // Here count precedes key, an unknown member holds an object that must be skipped whole, and
    // the achievements array is absent.
    auto progress = UserProgress::FromJson(
        R"({"boosters":[{"count":2,"key":"help"}],"extra":{"a":1},"levels":[{"score":5,"key":"1","isOpen":true}],"ruby":7})");
    EXPECT_EQ(progress.Ruby(), 7);
    EXPECT_EQ(progress.UserBoosters()["help"].count, 2);
    EXPECT_EQ(progress.UserLevels()["1"].score, 5);
    EXPECT_FALSE(progress.UserLevels()["1"].isOpen);
    // An absent array reads as an empty one and is no error.
    EXPECT_EQ(progress.UserAchievements().Count(), 0u);
}

TEST(UserProgress, AnEntryFromAThrownAwayDictionaryStillChangesTheRecord) {
    UserProgress progress;
    progress.AddUserLevel(UserLevel("1"));
    UserLevel* entry = progress.UserLevels().Find("1");  // the dictionary is gone after this line
    ASSERT_NE(entry, nullptr);
    entry->score = 120;
    // References stay good however many entries are added after them.
    for (int i = 2; i < 200; ++i) progress.AddUserLevel(UserLevel(std::to_string(i)));
    // The pointer is used again after 198 more levels went in. Entries stored by value in a
    // growing vector would have moved by now and left it dangling.
    entry->score += 1;
    EXPECT_EQ(progress.UserLevels()["1"].score, 121);
    // Just the start of the array is compared, since 199 levels are in the text.
    EXPECT_NE(progress.ToJson().find(R"("levels":[{"key":"1","score":121},{"key":"2","score":0})"),
              std::string::npos);
}

TEST(UserProgress, AssigningADictionaryReplacesTheArrayInItsOrder) {
    UserProgress progress;
    progress.AddUserBooster(UserBooster("freeze", 1));
    progress.AddUserBooster(UserBooster("help", 2));
    // The replacement holds one new entry and one taken from the record, and leaves "freeze" out,
    // so the assignment has to add, keep and drop.
    EntryDictionary<UserBooster> replacement;
    replacement.Add("x2", std::make_shared<UserBooster>("x2", 5));
    // Shared hands over the existing entry itself, so its count of 2 comes along without being
    // copied by hand.
    replacement.Add("help", progress.UserBoosters().Shared("help"));
    progress.SetUserBoosters(replacement);
    EXPECT_EQ(
        progress.ToJson(),
        R"({"ruby":0,"achievements":[],"levels":[],"boosters":[{"key":"x2","count":5},{"key":"help","count":2}]})");
}

TEST(UserProgress, RefusesToAddAKeyTwice) {
    UserProgress progress;
    progress.AddUserAchievement(UserAchievement("genius"));
    EXPECT_THROW(progress.AddUserAchievement(UserAchievement("genius")), std::invalid_argument);
    // The refused add must leave the record as it was, with the first entry alone.
    EXPECT_EQ(progress.UserAchievements().Count(), 1u);
}

TEST(UserProgress, RefusesSavedFormsOurWriterNeverMakes) {
    struct Case {
        const char* text;
        const char* path;  // where the error points
    };
    // Indexes in the paths count from zero and name the later of two equal keys: in a, b, a the
    // fault is at achievements[2]. The last two cases are an array where an object is expected,
    // and text that ends before its closing brace.
    const Case cases[] = {
        {R"({"ruby":1,"ruby":2})", ""},
        {R"({"levels":[{"key":"1","score":1,"score":2}]})", "levels[0]"},
        {R"({"levels":[{"key":"1"},{"key":"1"}]})", "levels[1].key"},
        {R"({"boosters":[{"key":"help","count":1},{"key":"help","count":3}]})", "boosters[1].key"},
        {R"({"achievements":[{"key":"a"},{"key":"b"},{"key":"a"}]})", "achievements[2].key"},
        {R"({"ruby":-1})", "ruby"},
        {R"({"levels":[{"key":"1","score":-5}]})", "levels[0].score"},
        {R"({"boosters":[{"key":"x2","count":-1}]})", "boosters[0].count"},
        {R"({"ruby":"many"})", "ruby"},
        {R"([1,2,3])", ""},
        {R"({"ruby":1)", ""},
    };
    for (const auto& c : cases) {
        // Puts the case's text into any failure message, as the checks in the loop share the same
        // lines.
        SCOPED_TRACE(c.text);
        try {
            UserProgress::FromJson(c.text);
            ADD_FAILURE() << "read without error";
        } catch (const engine::JsonError& e) {
            // A search from position 0 backwards can match just at the start, so this asks whether
            // the path begins with the expected one. An empty expectation therefore accepts any
            // path.
            EXPECT_EQ(e.Path().rfind(c.path, 0), 0u) << e.what();
        }
    }
}

// A record of levels "1" .. "n" as saved text, with the key of the last
// entry replaced when `lastKey` is given.
std::string LevelsText(size_t n, const std::string& lastKey = "") {
    // With n = 2 the result is {"ruby":3,"levels":[{"key":"1","score":1},{"key":"2","score":2}]}.
    std::string text = R"({"ruby":3,"levels":[)";
    for (size_t i = 1; i <= n; ++i) {
        // Only the key is replaced; the last entry's score stays n.
        const std::string key = i == n && !lastKey.empty() ? lastKey : std::to_string(i);
        text +=
            (i > 1 ? "," : "") + std::string(R"({"key":")") + key + R"(","score":)" + std::to_string(i) + "}";
    }
    return text + "]}";
}

// A record holds at most MaxEntries entries of each kind, keys of at most
// MaxKeyLength bytes and MaxTextLength bytes in all; one more is refused with
// a message saying what and where, and the writer never makes what the reader
// would refuse.
TEST(UserProgress, ARecordKeepsToItsLimitsBothWays) {
    const size_t most = UserProgress::MaxEntries;
    // Exactly at the limit must still read, and the last entry is looked up to show that none was
    // cut off.
    const UserProgress full = UserProgress::FromJson(LevelsText(most));
    EXPECT_EQ(full.UserLevels().Count(), most);
    EXPECT_EQ(full.UserLevels()[std::to_string(most)].score, static_cast<int>(most));
    EXPECT_NO_THROW(UserProgress::FromJson(LevelsText(3, std::string(UserProgress::MaxKeyLength, '7'))));

    struct Case {
        std::string text;
        std::string path, part;
    };
    // The messages spell out 10001, 10000 and 257, so a change to MaxEntries or MaxKeyLength has
    // to be made here too. The third case repeats the first key in the last of 10000 entries,
    // hence index 9999. In the fourth the padding alone uses up MaxTextLength, and the text around
    // it goes over.
    const Case cases[] = {
        {LevelsText(most + 1), "levels", "holds 10001 entries, more than the 10000"},
        {LevelsText(3, std::string(UserProgress::MaxKeyLength + 1, '7')), "levels[2].key", "257 bytes long"},
        {LevelsText(most, "1"), "levels[9999].key", "present twice"},
        {R"({"ruby":1,"levels":[)" + std::string(UserProgress::MaxTextLength, ' ') + "]}", "", "bytes long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + c.part);
        try {
            UserProgress::FromJson(c.text);
            ADD_FAILURE() << "read without error";
        } catch (const engine::JsonError& e) {
            // The whole path has to match here, so an empty one means the error belongs to the
            // record as a whole.
            EXPECT_EQ(e.Path(), c.path) << e.what();
            EXPECT_NE(e.Reason().find(c.part), std::string::npos) << e.what();
        }
    }

    // Starts from a record with no room for another level. A booster still goes in because each
    // kind has its own count.
    UserProgress progress = UserProgress::FromJson(LevelsText(most));
    EXPECT_THROW(progress.AddUserLevel(UserLevel("new")), std::length_error);
    EXPECT_NO_THROW(progress.AddUserBooster(UserBooster("help", 1)));
    // A key that is too long is an invalid argument, whereas a full list is a length error;
    // callers can tell them apart.
    EXPECT_THROW(progress.AddUserBooster(UserBooster(std::string(UserProgress::MaxKeyLength + 1, 'h'), 1)),
                 std::invalid_argument);
    // A record filled to the limit through the reader and the add methods must be readable again
    // after saving.
    EXPECT_EQ(UserProgress::FromJson(progress.ToJson()).UserLevels().Count(), most);
}

// One achievement record out of range does not cost the whole progress.
TEST(UserProgress, AchievementRecordsOutOfRangeAreSetRightNotRefused) {
    // Three repairs are covered: "a" has both numbers below zero and gets 0 and 0, "b" has
    // collected 4 tiers at level 1 and is raised to level 4, and "c" passes through unchanged.
    const auto progress = UserProgress::FromJson(
        R"({"ruby":40,"achievements":[{"key":"a","level":-3,"reward":-1},{"key":"b","level":1,"reward":4},)"
        R"({"key":"c","level":9,"reward":2}],"levels":[{"key":"1","score":120}]})");
    auto achievements = progress.UserAchievements();
    EXPECT_EQ(achievements["a"].level, 0);
    EXPECT_EQ(achievements["a"].reward, 0);
    EXPECT_EQ(achievements["b"].level, 4) << "tiers collected count as earned";
    EXPECT_EQ(achievements["b"].reward, 4);
    EXPECT_EQ(achievements["c"].level, 9) << "kept: the catalogue decides what it is worth";
    EXPECT_EQ(progress.Ruby(), 40);
    EXPECT_EQ(progress.UserLevels()["1"].score, 120);
}

TEST(UserProgress, DictionaryOfAnArrayWithAKeyTwiceFails) {
    EntryDictionary<UserLevel> d;
    d.Add("1", std::make_shared<UserLevel>("1"));
    // The second entry is a separate object, so it is the key that makes it a duplicate.
    EXPECT_THROW(d.Add("1", std::make_shared<UserLevel>("1")), std::invalid_argument);
    // Looking up a missing key throws; it does not insert an empty entry as std::map would.
    EXPECT_THROW(d["9"], std::out_of_range);
}

}  // namespace
