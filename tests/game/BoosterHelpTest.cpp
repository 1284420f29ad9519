// The help booster on a real board: activating it shows the pair at once
// (its two tiles wobble after 0.4 s) on a level that gives no hints of its
// own, the pair found after it is hinted again while help lasts, and once
// its turns are used up the board stops hinting.
#include <gtest/gtest.h>

#include "game/managers/DataManager.h"
#include "tests/game/GameManagerScene.h"

namespace play_test {
namespace {

std::vector<int> Hinting(const LevelScreen& s) {
    std::vector<int> slots;
    for (int i = 0; i < static_cast<int>(s.board->Tiles().size()); ++i)
        if (s.TileAt(i) && s.TileAt(i)->IsHinting()) slots.push_back(i);
    return slots;
}

TEST(BoosterHelp, HelpShowsThePairAtOnceAndForAsLongAsItLasts) {
    LevelScreen s;
    Level level = SmallLevel();
    level.turn = 10;
    level.hintTime = 0;  // no hints of the level's own
    level.booster = Level::Help;
    ASSERT_TRUE(s.Play(level));
    ASSERT_TRUE(s.Settle());
    Booster* help = s.ButtonOf(Booster::TypeList::Help);
    ASSERT_NE(help, nullptr);
    const int turns = help->DisableStep();
    ASSERT_EQ(turns, App::Managers::DataManager::Instance().GetBooster("help")->numberOfUses);
    EXPECT_TRUE(Hinting(s).empty());

    help->Activate();
    ASSERT_TRUE(help->IsActive());
    EXPECT_EQ(Hinting(s), s.PairSlots());
    for (int turn = 1; turn < turns; ++turn) {
        SCOPED_TRACE(turn);
        s.TapPair();
        ASSERT_TRUE(s.Settle());
        EXPECT_TRUE(help->IsActive());
        EXPECT_EQ(Hinting(s), s.PairSlots());  // the new pair
    }
    s.TapPair();  // the last turn
    ASSERT_TRUE(s.Settle());
    EXPECT_FALSE(help->IsActive());
    EXPECT_TRUE(Hinting(s).empty());
}

}  // namespace
}  // namespace play_test
