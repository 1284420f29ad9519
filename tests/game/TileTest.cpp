// One tile on its own: chips for a pattern, the glow toggled by taps, the
// tutorial's layer undone by a tap, growing in, scoring and hiding, and the
// hint wobble with its repeat and its stop.
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "game/component/game/TileChip.h"
#include "tests/game/BoardFixture.h"

namespace board_test {
namespace {

using App::Component::Game::TileChip;

// Runs single tiles in a BoardScene without filling a board. Make takes a tile from a pool and
// gives it its number and pattern, the test then calls the tile directly, and Seconds moves the
// scene on so that its coroutines advance. Results are read from the tile's objects and from the
// static events OnClick, OnScore and OnHide, which pass the tile concerned. A new tile has zero
// scale, so tests about motion first show it or set its scale.
class TileTest : public ::testing::Test {
  protected:
    // A tile of the given design, taken from a pool and placed on the board
    // as the board does it.
    Tile* Make(const Tile::Template& design, const std::string& value, int number = 3) {
        // Each call makes its own pool of one, so a test can hold tiles of several designs at
        // once.
        auto* pool = engine::SceneObject::Create("Pool")->AddComponent<Pool>();
        pool->Generate(design, 1);
        Tile* tile = pool->Get()->GetComponent<Tile>();
        tile->SetValue(number, value);
        return tile;
    }
    void Seconds(float s) { scene.Seconds(s); }

    BoardScene scene;
};

// A '0' in the pattern switches its chip on, while size counts the '1's. "110000000" therefore has
// seven active chips and size 2, and "000000000" has nine and size 0.
TEST_F(TileTest, ChipsShowWhereThePatternHasZero) {
    struct Case {
        int tileSize;
        std::string value;
        int size;
    };
    const Case cases[] = {
        {3, "110000000", 2},
        {3, "000000000", 0},
        {3, "111111110", 8},
        {4, "1010010000000001", 4},
        {5, "0000000000001000000000001", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Tile* tile = Make(Tile::Design(c.tileSize, kCell), c.value);
        TileChip* chips = tile->Chips();
        ASSERT_NE(chips, nullptr);
        // The loop below indexes the chips by pattern position, so a list of another length has to
        // stop the test here.
        ASSERT_EQ(chips->chipList.size(), c.value.size());
        EXPECT_EQ(chips->size, c.size);
        for (size_t i = 0; i < c.value.size(); ++i)
            EXPECT_EQ(chips->chipList[i]->ActiveSelf(), c.value[i] == '0') << "chip " << i;
        EXPECT_TRUE(tile->IsChips());
        EXPECT_EQ(tile->number, 3);
        EXPECT_EQ(tile->typeScore, Tile::TypeList::Empty);
    }
}

TEST_F(TileTest, ChipsOfOneDesignStandInRowsInsideTheFace) {
    for (int size : {3, 4, 5}) {
        SCOPED_TRACE(size);
        // All zeros make every chip active, and the pattern must have size * size characters: 9,
        // 16 or 25.
        Tile* tile = Make(Tile::Design(size, kCell), std::string(static_cast<size_t>(size * size), '0'));
        const auto& chips = tile->Chips()->chipList;
        for (int i = 0; i < size * size; ++i) {
            const engine::Vec3 p = chips[static_cast<size_t>(i)]->LocalPosition();
            EXPECT_LT(std::abs(p.x), kCell * 0.4f);
            EXPECT_LT(std::abs(p.y), kCell * 0.4f);
            // Chips are listed row by row. With size 3, chip 4 is compared with chip 3 on its left
            // and with chip 1 above it; chips 0, 3 and 6 have no left neighbour.
            if (i % size > 0) {
                // Left to right within a row, top row first.
                EXPECT_GT(p.x, chips[static_cast<size_t>(i - 1)]->LocalPosition().x);
                EXPECT_FLOAT_EQ(p.y, chips[static_cast<size_t>(i - 1)]->LocalPosition().y);
            }
            if (i >= size) {
                EXPECT_LT(p.y, chips[static_cast<size_t>(i - size)]->LocalPosition().y);
            }
        }
    }
}

TEST_F(TileTest, TapsToggleTheGlowAndRaiseTheClick) {
    Tile* tile = Make(Tile::Design(3, kCell), "100000000");
    std::vector<Tile*> clicked;
    engine::Subscription onClick = Tile::OnClick.Subscribe([&](Tile* t) { clicked.push_back(t); });
    const bool expected[] = {true, false, true};
    for (bool on : expected) {
        tile->OnPointerDown({});
        EXPECT_EQ(tile->IsGlowing(), on);
        EXPECT_EQ(tile->glow->ActiveSelf(), on);
    }
    // The click is raised on every tap, also on the second one, which switches the glow off.
    EXPECT_EQ(clicked, (std::vector<Tile*>{tile, tile, tile}));
    // Three taps leave the glow on, so Unselect has something to switch off.
    tile->Unselect();
    EXPECT_FALSE(tile->glow->ActiveSelf());
}

TEST_F(TileTest, ATapTakesTheChipsBackFromTheTutorialLayer) {
    Tile* tile = Make(Tile::Design(3, kCell), "100000000");
    // One call on the chip set moves the tile's face as well as its chips, as the next two checks
    // show.
    tile->Chips()->SetSortingLayer("Top");
    auto layer = [&](engine::SceneObject* o) {
        return o->GetComponent<engine::SpriteRenderer>()->sortingLayer;
    };
    EXPECT_EQ(layer(tile->Object()), "Top");
    for (auto& chip : tile->Chips()->chipList) EXPECT_EQ(layer(chip.Get()), "Top");
    tile->OnPointerDown({});
    EXPECT_EQ(layer(tile->Object()), "Tiles");
    for (auto& chip : tile->Chips()->chipList) EXPECT_EQ(layer(chip.Get()), "Tiles");

    // The joker and the bomb have no chip set, and a tap moves no layer.
    for (const auto& design : {Tile::JokerDesign(kCell), Tile::BombDesign(kCell)}) {
        // Both designs get the value "joker" here. With no chip set to go through, the layer is
        // set on the renderer itself.
        Tile* special = Make(design, "joker");
        special->Object()->GetComponent<engine::SpriteRenderer>()->sortingLayer = "Top";
        EXPECT_EQ(special->Chips(), nullptr);
        special->OnPointerDown({});
        EXPECT_EQ(layer(special->Object()), "Top");
    }
    Tile* bomb = Make(Tile::BombDesign(kCell), "bomb");
    EXPECT_TRUE(bomb->IsBomb());
    EXPECT_FALSE(bomb->IsChips());
}

TEST_F(TileTest, ATileIsInvisibleUntilShownAndGrowsInAfterItsDelay) {
    Tile* tile = Make(Tile::Design(3, kCell), "100000000");
    EXPECT_EQ(tile->Object()->LocalScale(), engine::Vec3(0, 0, 0));
    EXPECT_FALSE(tile->glow->ActiveSelf());
    auto shown = tile->StartCoroutine(tile->Show(0.3f));
    // Times add up from the start of Show: at 0.28 s the 0.3 s delay still holds the scale at 0,
    // at 0.40 s the tile is partly grown, and at 0.54 s it has full size.
    Seconds(0.28f);
    EXPECT_EQ(tile->Object()->LocalScale().x, 0);
    Seconds(0.12f);
    EXPECT_GT(tile->Object()->LocalScale().x, 0);
    EXPECT_LT(tile->Object()->LocalScale().x, 1);
    Seconds(0.14f);
    EXPECT_FLOAT_EQ(tile->Object()->LocalScale().x, 1);
    // The scale can reach 1 before the coroutine has returned, so two more frames let it finish.
    scene.Frames(2);
    EXPECT_FALSE(shown.IsRunning());
}

TEST_F(TileTest, DropScoresByItsTypeThenHides) {
    struct Case {
        Tile::TypeList type;
        int points;  // -1: no score at all
    };
    const Case cases[] = {
        {Tile::TypeList::Empty, -1}, {Tile::TypeList::Simple, 10}, {Tile::TypeList::Pair, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The two scores differ so that a mix-up of types shows. The manager's score adds up, so
        // it goes back to 0 for each case.
        scene.manager->level.pairScore = 30;
        scene.manager->level.tileScore = 10;
        scene.manager->score = 0;
        Tile* tile = Make(Tile::Design(3, kCell), "100000000");
        // Grown to full size first, so that the zero scale at the end comes from hiding and not
        // from a tile that was never shown.
        tile->StartCoroutine(tile->Show(0));
        Seconds(0.3f);
        // Given a tag so that the return to "Untagged" after hiding can be seen.
        tile->Object()->SetTag("TilePair");
        std::vector<int> scores;
        std::vector<Tile*> hidden;
        // The handlers write to the vectors by reference. Declared after them, the subscriptions
        // are destroyed first at the end of each pass.
        engine::Subscription onScore = Tile::OnScore.Subscribe([&](Tile*, int s) { scores.push_back(s); });
        engine::Subscription onHide = Tile::OnHide.Subscribe([&](Tile* t) { hidden.push_back(t); });
        // Set after Make, because a new tile starts as Empty, the type that gives no score and
        // raises no OnScore.
        tile->typeScore = c.type;
        // Scoring happens within this call, as no time passes before the checks. Hiding takes
        // longer: not yet reported at 0.1 s, reported exactly once by 0.26 s.
        tile->Drop();
        if (c.points < 0) {
            EXPECT_TRUE(scores.empty());
            EXPECT_EQ(scene.manager->score, 0);
        } else {
            EXPECT_EQ(scores, std::vector<int>{c.points});
            EXPECT_EQ(scene.manager->score, c.points);
        }
        Seconds(0.1f);
        EXPECT_TRUE(hidden.empty());
        Seconds(0.16f);
        EXPECT_EQ(hidden, std::vector<Tile*>{tile});
        EXPECT_EQ(tile->Object()->LocalScale().x, 0);
        EXPECT_EQ(tile->Object()->Tag(), "Untagged");
    }
}

TEST_F(TileTest, TheHintWobblesAfterItsWaitAndAgainEveryTwoSecondsUntilStopped) {
    Tile* tile = Make(Tile::Design(3, kCell), "100000000");
    // A new tile has scale 0, and still() asks for full size as well as no rotation.
    tile->Object()->SetLocalScale({1, 1, 1});
    auto still = [&] {
        return tile->Object()->LocalEulerAngles().z == 0 &&
               tile->Object()->LocalScale() == engine::Vec3(1, 1, 1);
    };
    tile->StartHint(0.5f);
    // Measured from StartHint, the wobble runs from 0.5 to 1.2 s and again from 3.2 s. The checks
    // fall at 0.48 (waiting), 0.68 (moving), 1.28 and 3.08 (pausing) and 3.38 s (moving again).
    Seconds(0.48f);
    EXPECT_TRUE(still());
    Seconds(0.2f);
    EXPECT_FALSE(still());
    Seconds(0.6f);  // the 0.7 s wobble is over
    EXPECT_TRUE(still());
    Seconds(1.8f);  // 2 s pause after the wobble
    EXPECT_TRUE(still());
    Seconds(0.3f);
    EXPECT_FALSE(still()) << "the wobble repeats";

    // Stopped during the wobble: straight and full size at once, and no more.
    tile->StopHint();
    EXPECT_TRUE(still());
    EXPECT_FALSE(tile->IsHinting());
    Seconds(5);
    EXPECT_TRUE(still());

    // Stopped during the first wait: it never moves.
    tile->StartHint(0.5f);
    // 0.3 s is still inside the 0.5 s wait, so the stop comes before any wobble has begun. The
    // same tile takes a new hint after an earlier stop.
    Seconds(0.3f);
    tile->StopHint();
    Seconds(2);
    EXPECT_TRUE(still());
}

}  // namespace
}  // namespace board_test
