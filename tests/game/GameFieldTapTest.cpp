// Taps on the board: selecting and unselecting, a wrong pick, a found pair,
// the joker, the order of one success from the tap to the next turn, stars
// announced after the scoring, step bonuses paid at the next success, and the
// hint on the pair counting from the last tap.
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "tests/game/BoardFixture.h"

namespace board_test {
namespace {

// One call of Tile::OnScore, kept so that a test can check how often scoring ran, on which tile
// and for how many points. The tile pointer is only compared, so it does not matter that the tile
// may have left the board by then.
struct ScoreRecord {
    Tile* tile;
    int score;
};

TEST(GameFieldTap, TappingOneTileTwiceSelectsAndUnselectsIt) {
    BoardScene scene(21);
    Level level = FullLevel(3, 3);
    scene.Play(level);
    int fails = 0, successes = 0;
    engine::Subscription onFail = GameField::OnFail.Subscribe([&] { ++fails; });
    engine::Subscription onSuccess = GameField::OnSuccess.Subscribe([&](bool) { ++successes; });
    Tile* tile = scene.TileAt(scene.SingleSlot());

    ASSERT_TRUE(scene.Tap(tile));
    EXPECT_EQ(scene.board->SelectedTile(), tile);
    EXPECT_TRUE(tile->IsGlowing());
    EXPECT_EQ(scene.soundSource->PlayingClip(), "tile");
    // One frame must pass so that the clip has a playing time above zero. Without it a clip that
    // restarted could not be told from one that had never advanced.
    scene.Frames(1);
    const double firstClipTime = scene.soundSource->Time();

    ASSERT_TRUE(scene.Tap(tile));
    EXPECT_EQ(scene.board->SelectedTile(), nullptr);
    EXPECT_FALSE(tile->IsGlowing());
    // The second tap played the clip again from its start.
    EXPECT_EQ(scene.soundSource->PlayingClip(), "tile");
    EXPECT_GT(firstClipTime, 0);
    // A clip that merely went on would stand at firstClipTime or later; only a restart brings the
    // time below it.
    EXPECT_LT(scene.soundSource->Time(), firstClipTime);
    EXPECT_EQ(fails, 0);
    EXPECT_EQ(successes, 0);
}

TEST(GameFieldTap, AWrongPickLeavesTheBoardAsItWas) {
    BoardScene scene(22);
    Level level = FullLevel(3, 3);
    scene.Play(level);
    int fails = 0, successes = 0;
    engine::Subscription onFail = GameField::OnFail.Subscribe([&] { ++fails; });
    engine::Subscription onSuccess = GameField::OnSuccess.Subscribe([&](bool) { ++successes; });
    // Plain auto makes copies here. With a reference the comparison after the wait would hold the
    // board against itself and pass whatever had changed.
    const auto pieces = scene.board->Pieces();
    const auto pair = scene.board->PairValue();
    const int a = scene.SingleSlot();
    // The first slot is passed in so that the second pick is a different tile; the same tile again
    // would be an unselect, not a wrong pick.
    const int b = scene.SingleSlot(a);

    ASSERT_TRUE(scene.Tap(scene.TileAt(a)));
    ASSERT_TRUE(scene.Tap(scene.TileAt(b)));
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(scene.soundSource->PlayingClip(), "wrong");
    EXPECT_EQ(scene.board->SelectedTile(), nullptr);
    for (auto& t : scene.board->Tiles()) EXPECT_FALSE(t->IsGlowing());
    // A miss leaves taps on straight away, while a success turns them off until the new tiles have
    // appeared.
    EXPECT_TRUE(scene.board->TapsEnabled());
    // The wait gives a delayed refill or late scoring the time to show itself before the board is
    // compared.
    scene.Seconds(0.5f);
    EXPECT_EQ(scene.board->Pieces(), pieces);
    EXPECT_EQ(scene.board->PairValue(), pair);
    EXPECT_EQ(scene.manager->score, 0);
}

TEST(GameFieldTap, AWrongPickShowsOnBothTilesWithoutSound) {
    // Muted, a player still sees the miss: both tiles shake sideways and
    // flash red, then stand at their cells again, untinted.
    BoardScene scene(24);
    scene.Play(FullLevel(3, 3));
    const int a = scene.SingleSlot();
    const int b = scene.SingleSlot(a);
    // Looks for a bystander: a tile that is neither picked nor part of the pair. Nine tiles less
    // the pair and the two picks leave five, so one should be found; -1 means none, and the
    // assertion below stops the test before that is used as a slot.
    int c = -1;
    for (int i = 0; i < scene.board->Count() && c < 0; ++i)
        if (i != a && i != b && scene.board->Pieces()[static_cast<size_t>(i)] != scene.board->PairValue())
            c = i;
    ASSERT_GE(c, 0);
    Tile* first = scene.TileAt(a);
    Tile* second = scene.TileAt(b);
    // Taken before the taps, because the shake moves the tiles away from these positions.
    const engine::Vec3 homeA = first->Object()->Position(), homeB = second->Object()->Position();
    auto face = [](Tile* t) { return t->Object()->GetComponent<engine::SpriteRenderer>()->color; };

    ASSERT_TRUE(scene.Tap(first));
    ASSERT_TRUE(scene.Tap(second));
    scene.Seconds(0.08f);
    for (Tile* t : {first, second}) {
        EXPECT_TRUE(t->IsShowingWrong());
        // Green falls while red stays high, which tells a red flash from a tile that has only been
        // darkened.
        EXPECT_LT(face(t).g, 0.7f) << "tinted red";
        EXPECT_GT(face(t).r, 0.9f);
    }
    // Only a difference is asked for, not a direction. The sample taken 0.08 s in must therefore
    // not land on a moment when the shake crosses the middle.
    EXPECT_NE(first->Object()->Position().x, homeA.x) << "moved aside";
    EXPECT_FALSE(scene.TileAt(c)->IsShowingWrong()) << "only the two picked tiles";

    scene.Seconds(0.5f);
    for (Tile* t : {first, second}) {
        EXPECT_FALSE(t->IsShowingWrong());
        EXPECT_EQ(face(t), engine::Color::White());
    }
    // The comparison with the start is exact, so a shake may not leave even a small offset behind
    // that would add up over several misses.
    EXPECT_EQ(first->Object()->Position(), homeA);
    EXPECT_EQ(second->Object()->Position(), homeB);

    // A tile that starts hiding in the middle of its shake stops it at its
    // cell, untinted, and goes back to its pool so.
    ASSERT_TRUE(scene.Tap(first));
    ASSERT_TRUE(scene.Tap(second));
    scene.Seconds(0.05f);
    // No time passes between this call and the checks, so the shake has to be undone inside Stop
    // itself and not by a later frame.
    scene.board->Stop();
    EXPECT_FALSE(first->IsShowingWrong());
    EXPECT_EQ(first->Object()->Position(), homeA);
    EXPECT_EQ(face(first), engine::Color::White());
}

TEST(GameFieldTap, OneSuccessRunsInItsOrderFromTheTapToTheNextTurn) {
    BoardScene scene(23);
    Level level = FullLevel(4, 4, 4);
    // The turn band exists only on a level that has turns, so without this the chance set below
    // would win nothing.
    level.turn = 20;
    level.chanceTurn = 1000;  // every fill wins extra turns
    // One pair scores 30, which passes 10 and 20 but not 1000. A single success thus earns two
    // stars at once and leaves 1000 as the next goal.
    level.stars = {10, 20, 1000};
    level.pairScore = 30;
    scene.Play(level);
    ASSERT_EQ(scene.board->StepBonus(), "turn");

    // All the events write into this one list, because separate counters would show that each
    // happened but not in which order.
    std::vector<std::string> log;
    engine::Vec2 bonusAt, starAt;
    engine::Subscription onBonus =
        GameField::OnStepBonus.Subscribe([&](const std::string& type, engine::Vec2 p) {
            log.push_back("bonus " + type);
            bonusAt = p;
        });
    engine::Subscription onSuccess = GameField::OnSuccess.Subscribe([&](bool real) {
        log.push_back(std::string("success ") + (real ? "real" : "joker"));
        // This has to be checked inside the handler. The refill later in the same tap wins "turn"
        // again, so once the tap returns the cleared bonus can no longer be seen.
        EXPECT_EQ(scene.board->StepBonus(), "") << "the bonus is paid before the success is announced";
    });
    engine::Subscription onStar = GameField::OnStar.Subscribe([&](int star, engine::Vec2 p) {
        log.push_back("star " + std::to_string(star));
        starAt = p;
    });
    engine::Subscription onShow = GameField::OnShowTiles.Subscribe([&] { log.push_back("shown"); });
    std::vector<ScoreRecord> scores;
    engine::Subscription onScore = Tile::OnScore.Subscribe([&](Tile* t, int s) { scores.push_back({t, s}); });

    const auto pair = scene.PairSlots();
    Tile* first = scene.TileAt(pair[0]);
    Tile* second = scene.TileAt(pair[1]);
    // Copied before the taps, since the tile leaves the board on success while the bonus and the
    // stars are still expected at this place.
    const engine::Vec2 lastAt = second->Object()->Position().xy();
    ASSERT_TRUE(scene.Tap(first));
    ASSERT_TRUE(scene.Tap(second));

    // Within the tap: paid, announced, scored, refilled, taps off.
    EXPECT_EQ(log, (std::vector<std::string>{"bonus turn", "success real"}));
    EXPECT_EQ(bonusAt, lastAt);
    EXPECT_EQ(scene.manager->GetStatus(), GameManager::StatusList::Pause);
    EXPECT_FALSE(scene.board->TapsEnabled());
    // The slot tapped last comes first in the list, and comparing vectors pins that order.
    EXPECT_EQ(scene.board->Hidden(), (std::vector<int>{pair[1], pair[0]}));
    EXPECT_TRUE(scene.board->DropPair());
    // The new values are already in every slot although the new tiles have not grown in yet; the
    // data runs ahead of what is shown.
    for (const auto& v : scene.board->Pieces()) EXPECT_FALSE(v.empty());
    ASSERT_EQ(scores.size(), 1u) << "a pair scores once, on the tile tapped second";
    EXPECT_EQ(scores[0].tile, second);
    EXPECT_EQ(scores[0].score, 30);
    EXPECT_EQ(scene.manager->score, 30);
    EXPECT_EQ(scene.manager->star, 2);
    EXPECT_EQ(scene.manager->goal, 1000);
    EXPECT_EQ(scene.board->StepBonus(), "turn") << "the refill rolled again and won again";

    // Stars follow 0.1 s later, both, in rising order, at the last tile.
    scene.Seconds(0.06f);
    // At 0.06 s the stars are still due; another 0.06 s makes 0.12 s, just past their delay.
    EXPECT_EQ(log.size(), 2u);
    scene.Seconds(0.06f);
    EXPECT_EQ(log, (std::vector<std::string>{"bonus turn", "success real", "star 0", "star 1"}));
    EXPECT_EQ(starAt, lastAt);

    // Then the new tiles grow in and the next turn begins.
    ASSERT_TRUE(scene.RunUntil([&] { return log.size() == 5; }, 1));
    // The fifth entry: two from the tap, two stars, then this one. Taps and the Start status come
    // back only with it.
    EXPECT_EQ(log.back(), "shown");
    EXPECT_TRUE(scene.board->TapsEnabled());
    EXPECT_EQ(scene.manager->GetStatus(), GameManager::StatusList::Start);
    EXPECT_EQ(scene.CheckInvariant(level), "");
    const auto tagged = engine::SceneObject::FindAllWithTag("TilePair");
    ASSERT_EQ(tagged.size(), 2u);
    // Comparing values catches a tag that stayed on a tile of the old pair.
    for (auto* o : tagged) EXPECT_EQ(o->GetComponent<Tile>()->value, scene.board->PairValue());
    // The removed tiles went back to their pool (or came out again for a new slot).
    int onBoard = 0;
    for (auto* child : scene.board->Object()->Children()) {
        // Only active tiles count, each of which must be the very tile the board holds for its
        // number. A removed tile left active would fail that check or raise the count above 16.
        if (!child->GetComponent<Tile>() || !child->ActiveSelf()) continue;
        ++onBoard;
        EXPECT_EQ(scene.TileAt(child->GetComponent<Tile>()->number), child->GetComponent<Tile>());
    }
    EXPECT_EQ(onBoard, 16);
    for (auto* child : scene.tilePool->Object()->Children()) EXPECT_FALSE(child->ActiveSelf());
}

TEST(GameFieldTap, StepBonusesArePaidAtTheNextSuccess) {
    struct Case {
        std::string key;
        std::vector<std::string> boosters;
    };
    // Turns and seconds need no publishing, but a booster can be won only if it is listed. The
    // "help" case also lists "x2", whose chance stays 0, so being published alone does not win.
    const Case cases[] = {
        {"turn", {}}, {"time", {}}, {"freeze", {"freeze"}}, {"help", {"x2", "help"}}, {"x2", {"x2"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        BoardScene scene(24);
        Level level = FullLevel(3, 3);
        if (c.key == "time") {
            level.type = Level::Time;
            level.time = 60;
            level.chanceTime = 1000;
        } else if (c.key == "turn") {
            level.turn = 20;
            level.chanceTurn = 1000;
        }
        // A chance of 1000 covers rolls 0 to 999 and the other boosters get 0, so each fill wins
        // the key under test.
        level.chanceFreeze = c.key == "freeze" ? 1000 : 0;
        level.chanceHelp = c.key == "help" ? 1000 : 0;
        level.chanceX2 = c.key == "x2" ? 1000 : 0;
        scene.Play(level, c.boosters);
        ASSERT_EQ(scene.board->StepBonus(), c.key) << "won at the first fill";

        std::vector<std::string> paid;
        engine::Subscription onBonus = GameField::OnStepBonus.Subscribe(
            [&](const std::string& type, engine::Vec2) { paid.push_back(type); });
        // A wrong pick is no success: nothing is paid.
        const int a = scene.SingleSlot();
        ASSERT_TRUE(scene.Tap(scene.TileAt(a)));
        ASSERT_TRUE(scene.Tap(scene.TileAt(scene.SingleSlot(a))));
        EXPECT_TRUE(paid.empty());

        // The first round pays what the opening fill won, the second what the first round's refill
        // won. The pair is looked up anew each time because every success replaces it, and Settle
        // is needed before taps work again.
        for (int round = 1; round <= 2; ++round) {
            auto pair = scene.PairSlots();
            ASSERT_TRUE(scene.Tap(scene.TileAt(pair[0])));
            ASSERT_TRUE(scene.Tap(scene.TileAt(pair[1])));
            ASSERT_EQ(paid.size(), static_cast<size_t>(round));
            EXPECT_EQ(paid.back(), c.key);
            ASSERT_TRUE(scene.Settle());
        }
    }
}

TEST(GameFieldTap, TheJokerMatchesAnyTile) {
    struct Case {
        bool jokerFirst;
        bool withPairTile;
    };
    const Case cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.jokerFirst ? "joker first" : "joker second") +
                     (c.withPairTile ? ", with a pair tile" : ", with a single tile"));
        BoardScene scene(25);
        Level level = FullLevel(3, 3);
        level.chanceJoker = 1000;
        level.pairScore = 30;
        level.tileScore = 10;
        scene.Play(level);
        const int joker = scene.SpecialSlot();
        ASSERT_GE(joker, 0);
        ASSERT_EQ(scene.board->Pieces()[joker], "joker");
        const std::string oldPair = scene.board->PairValue();
        const auto oldPairSlots = scene.PairSlots();
        // With a pair tile the joker breaks up the pair; with a single tile the pair stays whole.
        // The refill has to handle these differently, as checked at the end.
        const int other = c.withPairTile ? oldPairSlots[0] : scene.SingleSlot();
        // A copy, because the refill writes a new value into this slot.
        const std::string otherValue = scene.board->Pieces()[other];

        std::vector<bool> real;
        engine::Subscription onSuccess = GameField::OnSuccess.Subscribe([&](bool r) { real.push_back(r); });
        std::vector<ScoreRecord> scores;
        engine::Subscription onScore = Tile::OnScore.Subscribe([&](Tile* t, int s) {
            scores.push_back({t, s});
        });
        Tile* jokerTile = scene.TileAt(joker);
        Tile* otherTile = scene.TileAt(other);
        ASSERT_TRUE(scene.Tap(c.jokerFirst ? jokerTile : otherTile));
        ASSERT_TRUE(scene.Tap(c.jokerFirst ? otherTile : jokerTile));

        // The success is announced with false, as no real pair was found.
        EXPECT_EQ(real, std::vector<bool>{false});
        ASSERT_EQ(scores.size(), 1u);
        EXPECT_EQ(scores[0].tile, c.jokerFirst ? otherTile : jokerTile);
        // The pair's 30 points are paid even when the joker took a single tile; tileScore is set
        // to 10 so that a mix-up would show.
        EXPECT_EQ(scores[0].score, 30);
        EXPECT_EQ(scene.board->DropPair(), true);
        ASSERT_TRUE(scene.Settle());
        EXPECT_EQ(scene.CheckInvariant(level), "");
        if (c.withPairTile) {
            // The copy left behind is an ordinary tile now; a new pair was formed.
            EXPECT_NE(scene.board->PairValue(), oldPair);
            EXPECT_EQ(scene.SlotsOf(oldPair), (std::vector<int>{oldPairSlots[1]}));
        } else {
            EXPECT_EQ(scene.board->PairValue(), oldPair);
            EXPECT_EQ(scene.PairSlots(), oldPairSlots);
            EXPECT_TRUE(scene.SlotsOf(otherValue).empty());
        }
    }
}

TEST(GameFieldTap, TheHintStartsOnThePairCountingFromTheLastTap) {
    BoardScene scene(26);
    Level level = FullLevel(3, 3);
    level.hintTime = 1.0f;
    scene.Play(level);
    // Reads the tile's visible turn and scale against exact rest values, so tiles at rest must
    // stand at precisely 0 and 1.
    auto wobbling = [&](int slot) {
        auto* o = scene.TileAt(slot)->Object();
        return o->LocalEulerAngles().z != 0 || o->LocalScale().x != 1;
    };
    const auto pair = scene.PairSlots();
    const int single = scene.SingleSlot();

    scene.Seconds(0.6f);
    ASSERT_TRUE(scene.Tap(scene.TileAt(single)));
    scene.Seconds(0.25f);  // let the tap's squeeze end
    scene.Seconds(0.6f);   // 1.45 s after the show, 0.85 s after the tap
    // Had the tap not restarted the count, the hint would have begun 1 s after the show and would
    // be visible by now.
    EXPECT_FALSE(wobbling(pair[0]));
    EXPECT_FALSE(wobbling(pair[1]));
    scene.Seconds(0.3f);  // 1.15 s after the tap
    EXPECT_TRUE(wobbling(pair[0]));
    EXPECT_TRUE(wobbling(pair[1]));
    for (int slot = 0; slot < 9; ++slot) {
        if (slot != pair[0] && slot != pair[1]) {
            EXPECT_FALSE(scene.TileAt(slot)->IsHinting()) << slot;
        }
    }

    // Any tap stops the wobble at once and snaps the tiles straight.
    ASSERT_TRUE(scene.Tap(scene.TileAt(single)));
    // The tap just made only unselects the tile, so even that ends a hint.
    EXPECT_EQ(scene.TileAt(pair[0])->Object()->LocalEulerAngles().z, 0);
    EXPECT_EQ(scene.TileAt(pair[0])->Object()->LocalScale().x, 1);
}

TEST(GameFieldTap, TilesThatAreNotOnTheBoardAreIgnored) {
    BoardScene scene(28);
    Level level = FullLevel(3, 3);
    scene.Play(level);
    const auto pieces = scene.board->Pieces();
    // A tile of the board's own design, never placed on a slot, claiming one.
    auto* stray = Tile::Design(3, kCell)();
    stray->SetActive(true);
    Tile* tile = stray->GetComponent<Tile>();
    // The stray gets the slot and value of one real pair tile, and the other one is selected
    // first. A board that trusted number or value would report a success here.
    tile->SetValue(scene.PairSlots()[0], scene.board->PairValue());
    int fails = 0, successes = 0;
    engine::Subscription onFail = GameField::OnFail.Subscribe([&] { ++fails; });
    engine::Subscription onSuccess = GameField::OnSuccess.Subscribe([&](bool) { ++successes; });
    ASSERT_TRUE(scene.Tap(scene.TileAt(scene.PairSlots()[1])));
    // Tap returns true although the board ignores the tile, so its result does not say that a pick
    // was accepted.
    ASSERT_TRUE(scene.Tap(tile));
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(fails, 0);
    EXPECT_EQ(scene.board->SelectedTile(), scene.TileAt(scene.PairSlots()[1]));
    EXPECT_EQ(scene.board->Pieces(), pieces);
}

TEST(GameFieldTap, NoHintWithoutAHintTime) {
    BoardScene scene(27);
    Level level = FullLevel(3, 3);
    scene.Play(level);
    // A tap restarts the hint's count, so it is included to show that it does not start a hint on
    // a level that sets no hint time.
    ASSERT_TRUE(scene.Tap(scene.TileAt(scene.SingleSlot())));
    scene.Seconds(5);
    for (auto& t : scene.board->Tiles()) EXPECT_FALSE(t->IsHinting());
}

}  // namespace
}  // namespace board_test
