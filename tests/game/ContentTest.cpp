// The shipped content against the limits the game relies on: every level
// file, the single "level" resource, the booster catalogue, the achievement
// catalogue with its badges, and their texts in both languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/data/Resources.h"
#include "engine/i18n/Localization.h"
#include "game/component/game/FirstWord.h"
#include "game/entity/AchievementList.h"
#include "game/entity/LevelCheck.h"
#include "game/managers/DataManager.h"
#include "game/services/DataProvider.h"

using namespace App::Entity;
using App::Services::DataProvider;

namespace {

// Each test gets a fixture of its own, so nothing loaded through one test's provider is carried
// into the next. Members are built in the order they are declared and destroyed in reverse, so the
// engine is up before the provider exists and is still there when the provider goes.
class ContentTest : public ::testing::Test {
  protected:
    engine::Engine engine{engine::EngineOptions{.virtualClock = true}};
    DataProvider provider;
};

TEST_F(ContentTest, EveryLevelKeepsTheLimitsAndKeysRunFromOne) {
    auto files = engine::Resources::LoadAllTexts("Levels");
    ASSERT_GE(files.size(), 9u);
    for (const auto& file : files) {
        SCOPED_TRACE(file.path);
        // Parse is called bare here, so an exception leaves the test body and the files after the
        // bad one are not looked at. The single resource below is wrapped in EXPECT_NO_THROW
        // instead.
        Level level = LevelCheck::Parse(file.text, file.path);  // throws with the reason
        EXPECT_EQ(file.name, level.key) << "a level file is named after its key";
    }
    auto levels = provider.LoadLevelsData();
    // Checks numbering and load order together: index 0 must hold id 1, index 1 id 2, and so on,
    // with no gap or repeat. Keys sorted as text, such as 1, 10, 2, would fail at index 1, where
    // 10 meets the expected 2.
    for (size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i].Id(), static_cast<int>(i) + 1);

    auto single = engine::Resources::LoadText("level");
    ASSERT_TRUE(single);
    EXPECT_NO_THROW(LevelCheck::Parse(*single, "level"));
}

// The mechanics a level has, by name.
std::set<std::string> MechanicsOf(const Level& level) {
    // These names are plain strings matched letter for letter by the list in
    // TheLevelsTogetherUseEveryMechanic, so a name changed or added here has to be changed there
    // too. Every level yields at least two of them, its type and its tile size.
    std::set<std::string> used;
    used.insert(level.type == Level::Time ? "time level" : "turn level");
    used.insert("tile size " + std::to_string(level.tileSize));
    // Zero and negative cells are told apart as two mechanics, while positive cells add nothing.
    // The set keeps one entry however many gaps a field has.
    for (int v : level.field) {
        if (v == 0) used.insert("gap");
        if (v < 0) used.insert("framed gap");
    }
    if (!level.pair.empty()) used.insert("first pair");
    if (level.chanceJoker > 0) used.insert("joker");
    if (level.chanceBomb > 0) used.insert("bomb");
    // The flag alone is not enough: with a start value of 0 the level does not count as having the
    // multiplier. The freeze check in the next test uses the same condition.
    if (level.hasBonus && level.bonusStartValue > 0) used.insert("multiplier");
    if (level.HasBooster(Level::Freeze)) used.insert("freeze booster");
    if (level.HasBooster(Level::Help)) used.insert("help booster");
    if (level.HasBooster(Level::X2)) used.insert("x2 booster");
    if (level.chanceTurn > 0) used.insert("extra turns");
    if (level.chanceTime > 0) used.insert("extra seconds");
    if (level.chanceFreeze > 0) used.insert("free freeze");
    if (level.chanceHelp > 0) used.insert("free help");
    if (level.chanceX2 > 0) used.insert("free x2");
    return used;
}

TEST_F(ContentTest, TheLevelsTogetherUseEveryMechanic) {
    std::set<std::string> used;
    for (const auto& level : provider.LoadLevelsData()) {
        SCOPED_TRACE(level.key);
        for (const auto& m : MechanicsOf(level)) used.insert(m);
        // A step bonus that cannot be won is a mistake in the file.
        if (level.chanceTurn > 0) {
            EXPECT_GT(level.turn, 0) << "extra turns on a level without turns";
        }
        if (level.chanceTime > 0) {
            EXPECT_GT(level.time, 0) << "extra seconds on a level without seconds";
        }
        // Pairs each free-booster chance with the flag that must be set beside it, so one loop
        // covers the three. A level with chanceHelp above 0 but no Help flag fails on the second
        // pair.
        const std::pair<int, int> boosterChances[] = {{level.chanceFreeze, Level::Freeze},
                                                      {level.chanceHelp, Level::Help},
                                                      {level.chanceX2, Level::X2}};
        for (auto [chance, flag] : boosterChances) {
            if (chance > 0) {
                EXPECT_TRUE(level.HasBooster(flag)) << "a free booster the level does not allow";
            }
        }
        // A booster is offered only where it does something: freeze holds
        // the multiplier's drain, so it needs the multiplier.
        if (level.HasBooster(Level::Freeze)) {
            EXPECT_TRUE(level.hasBonus && level.bonusStartValue > 0)
                << "freeze on a level without the multiplier";
        }
    }
    // Only absence is caught here. A name that MechanicsOf produces but this list lacks, such as
    // another tile size, passes unnoticed.
    for (const char* mechanic :
         {"time level", "turn level", "tile size 3", "tile size 4", "tile size 5", "gap", "framed gap",
          "first pair", "joker", "bomb", "multiplier", "freeze booster", "help booster", "x2 booster",
          "extra turns", "extra seconds", "free freeze", "free help", "free x2"})
        EXPECT_TRUE(used.count(mechanic)) << mechanic;
}

TEST_F(ContentTest, EachMechanicComesAloneBeforeItIsCombined) {
    // The first level sets the scene; from then on a level brings at most one
    // mechanic the player has not met, so that each is learnt on its own.
    std::set<std::string> met;
    // The result depends on the order of this list, since a mechanic counts as new at the first
    // level that has it. Moving a level can therefore make a different level fail.
    const auto levels = provider.LoadLevelsData();
    ASSERT_GE(levels.size(), 45u) << "five pages of nine";
    for (size_t i = 0; i < levels.size(); ++i) {
        std::vector<std::string> fresh;
        // insert reports true only for a name not yet in the set, so this one pass both finds the
        // new mechanics and records them. If level 1 has "turn level" and "tile size 3", and level
        // 2 has those and "gap", level 2's fresh list is just "gap".
        for (const auto& m : MechanicsOf(levels[i]))
            if (met.insert(m).second) fresh.push_back(m);
        // The skip has to come after the loop above: level 1 may bring several mechanics, but they
        // must still be recorded, or level 2 would be charged with them.
        if (i == 0) continue;
        std::string names;
        for (const auto& m : fresh) names += " " + m;
        EXPECT_LE(fresh.size(), 1u) << "level " << levels[i].key << " brings" << names;
    }
}

// Every mechanic with a first word is brought by some level, and its line
// is in both string tables, a line of its own in each language.
TEST_F(ContentTest, EveryFirstWordIsSaidSomewhereInBothLanguages) {
    using App::Component::Game::FirstWord;
    const auto levels = provider.LoadLevelsData();
    auto& localization = engine::Localization::Instance();
    const auto& english = localization.Table(engine::Language::English);
    const auto& russian = localization.Table(engine::Language::Russian);
    std::set<std::string> keys;
    for (const auto& word : FirstWord::Words()) {
        SCOPED_TRACE(word.name);
        // The set lives outside the loop, so a store key shared by two words is found on the
        // second insert.
        EXPECT_TRUE(keys.insert(FirstWord::StoreKey(word.mechanic)).second) << "a store key twice";
        EXPECT_TRUE(std::any_of(levels.begin(), levels.end(), [&](const Level& l) {
            return FirstWord::Has(l, word.mechanic);
        })) << "no level brings it";
        // TextPath gives a resource path, while the tables are searched by key, so the path goes
        // through KeyOf first.
        const std::string key(engine::Localization::KeyOf(FirstWord::TextPath(word.mechanic)));
        auto en = english.find(key);
        auto ru = russian.find(key);
        // These two are ASSERTs because the lines below dereference both iterators, which an end
        // iterator does not allow.
        ASSERT_NE(en, english.end());
        ASSERT_NE(ru, russian.end());
        EXPECT_FALSE(en->second.empty());
        EXPECT_FALSE(ru->second.empty());
        // Comparing the two texts catches a line copied from one table to the other. It also means
        // that a word spelt the same in both languages would fail.
        EXPECT_NE(en->second, ru->second) << "not translated";
        EXPECT_EQ(en->second.find('\n'), std::string::npos) << "one line";
    }
}

TEST_F(ContentTest, BoostersMakeAFairEconomy) {
    auto boosters = provider.LoadBoostersData();
    std::vector<std::string> keys;
    int dearest = 0;
    for (const auto& b : boosters) {
        SCOPED_TRACE(b.key);
        keys.push_back(b.key);
        EXPECT_GE(b.startCount, 1);
        EXPECT_GE(b.numberOfUses, 1);
        EXPECT_GT(b.oneCost, 0);
        EXPECT_GE(b.packCount, 2);
        EXPECT_GT(b.packCost, b.oneCost) << "a pack costs more than one booster";
        // With the check above, this puts the pack price strictly between one booster and the full
        // count: at oneCost 10 and packCount 3, it must be above 10 and below 30.
        EXPECT_LT(b.packCost, b.oneCost * b.packCount) << "a pack is cheaper than its boosters one by one";
        dearest = std::max(dearest, b.oneCost);
    }
    // The comparison is exact and ordered, so a booster added to the catalogue or moved within it
    // fails here until this list follows.
    EXPECT_EQ(keys, (std::vector<std::string>{"freeze", "help", "x2"}));

    // Rubies come from achievement tiers: the first tiers together buy the
    // dearest booster, and everything together buys a good number (how many
    // a player who clears every level with one star earns is measured by
    // LevelEconomy, on simulated plays).
    int firstTiers = 0, all = 0;
    // Both sums are compared with the dearest single price, not with a pack. If that price were
    // 30, the first tiers would have to give at least 30 rubies together and all the tiers at
    // least 300.
    for (const auto& a : provider.LoadAchievementsData()) {
        if (!a.levels.empty()) firstTiers += a.levels[0].reward;
        for (const auto& tier : a.levels) all += tier.reward;
    }
    EXPECT_GE(firstTiers, dearest);
    EXPECT_GE(all, 10 * dearest);
}

TEST_F(ContentTest, AchievementsCoverEveryKindWithStepByStepTiers) {
    auto index = engine::Resources::LoadText("achievements");
    ASSERT_TRUE(index);
    auto names = AchievementList::FromJson(*index).names;
    auto achievements = provider.LoadAchievementsData();
    ASSERT_EQ(achievements.size(), names.size()) << "every name of the index has its file";

    const auto levels = provider.LoadLevelsData();
    const int levelCount = static_cast<int>(levels.size());
    // Sums the third star threshold over all levels, as the ceiling for the Recordsman goal
    // further down.
    int thirdThresholds = 0;
    for (const auto& l : levels) thirdThresholds += l.stars[2];

    std::set<int> kinds;
    std::set<std::string> keys, platformIds;
    for (const auto& a : achievements) {
        SCOPED_TRACE(a.key);
        EXPECT_TRUE(keys.insert(a.key).second) << "key twice";
        // No kind may repeat, each must lie within 0 to 9, and the set must end with 10 entries.
        // Together these mean that each kind appears exactly once.
        EXPECT_TRUE(kinds.insert(a.achievement).second) << "kind twice";
        ASSERT_GE(a.achievement, 0);
        ASSERT_LE(a.achievement, 9);
        const bool perLevel = a.achievement == Achievement::Lighting ||
                              a.achievement == Achievement::Reactivity ||
                              a.achievement == Achievement::Jackpot ||
                              a.achievement == Achievement::Acrobat || a.achievement == Achievement::Jeweler;
        EXPECT_EQ(a.type, perLevel ? Achievement::Moment : Achievement::Progress);
        // The lower bound also guarantees that levels.back() below has a tier to return.
        ASSERT_GE(a.levels.size(), 3u);
        ASSERT_LE(a.levels.size(), 5u);
        for (size_t i = 0; i < a.levels.size(); ++i) {
            const auto& tier = a.levels[i];
            EXPECT_GT(tier.goal, 0);
            EXPECT_GT(tier.reward, 0);
            EXPECT_TRUE(a.GetIcon(static_cast<int>(i))) << "no badge " << tier.IconName();
            // The set spans all achievements, so an id reused by a tier of another achievement
            // fails as well.
            EXPECT_TRUE(platformIds.insert(tier.googlePlayId).second) << tier.googlePlayId;
            if (i == 0) continue;
            const auto& before = a.levels[i - 1];
            // The quickest search gets harder as it gets shorter; every other goal as it grows.
            if (a.achievement == Achievement::Lighting) {
                EXPECT_LT(tier.goal, before.goal);
            } else {
                EXPECT_GT(tier.goal, before.goal);
            }
            // Unlike goals, rewards may stay level from one tier to the next; they just may not
            // drop.
            EXPECT_GE(tier.reward, before.reward);
        }
        // Progress goals within what the levels can give.
        float top = a.levels.back().goal;
        // Checking the last tier is enough, because the goals of the kinds named here were shown
        // above to rise. With 45 levels the Astrologer limit is 3 * 45 = 135, and that of the next
        // three kinds is 45.
        switch (a.achievement) {
            case Achievement::Astrologer:
                EXPECT_LE(top, 3 * levelCount);
                break;
            case Achievement::Pioneer:
            case Achievement::Horoshist:
            case Achievement::Genius:
                EXPECT_LE(top, levelCount);
                break;
            case Achievement::Recordsman:
                EXPECT_LE(top, thirdThresholds);
                break;
            default:
                break;
        }
    }
    EXPECT_EQ(kinds.size(), 10u);
}

TEST_F(ContentTest, EveryTextTheCatalogueNamesExistsInBothLanguages) {
    std::vector<std::string> paths = {App::Managers::DataManager::ProgressUnreadableText};
    std::set<std::string> withGoal;
    for (const auto& b : provider.LoadBoostersData()) {
        paths.push_back("Localization/booster.type." + b.key);
        paths.push_back("Localization/booster.type." + b.key + ".description");
    }
    for (const auto& a : provider.LoadAchievementsData()) {
        paths.push_back("Localization/achievement.type." + a.key + ".name");
        paths.push_back("Localization/achievement.type." + a.key + ".goal");
        // Takes the path pushed just before, so it must stay directly after the goal line. Only
        // these texts have to contain the {0} placeholder.
        withGoal.insert(paths.back());
    }
    auto& localization = engine::Localization::Instance();
    for (auto language : {engine::Language::English, engine::Language::Russian}) {
        const auto& table = localization.Table(language);
        for (const auto& path : paths) {
            SCOPED_TRACE(path + " in " + std::string(engine::LanguageCode(language)));
            auto it = table.find(std::string(engine::Localization::KeyOf(path)));
            ASSERT_NE(it, table.end());
            EXPECT_FALSE(it->second.empty());
            if (withGoal.count(path)) {
                EXPECT_NE(it->second.find("{0}"), std::string::npos) << it->second;
            }
        }
    }
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(localization.Problems().empty()) << localization.Problems().front();
}

TEST_F(ContentTest, BadgesUseOnlyWhatTheRasteriserDraws) {
    auto folder = engine::Resources::Resolve("Sprites/Achievement");
    ASSERT_TRUE(folder);
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(*folder)) {
        if (entry.path().extension() != ".svg") continue;
        ++count;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // This is a plain search through the file's text, so a match inside an SVG comment fails
        // too, and "<text" also catches longer tags that begin that way.
        for (const char* unsupported :
             {"<filter", "<mask", "<clipPath", "<text", "<image", "<style", "class="})
            EXPECT_EQ(text.str().find(unsupported), std::string::npos)
                << entry.path() << " uses " << unsupported;
    }
    int tiers = 0;
    for (const auto& a : provider.LoadAchievementsData()) tiers += static_cast<int>(a.levels.size());
    // A leftover file makes the count too high, and two tiers sharing one badge make it too low.
    // Adding a tier therefore means adding its own .svg directly in this folder, as subfolders are
    // not searched.
    EXPECT_EQ(count, tiers) << "one badge per tier, no strays";
}

}  // namespace
