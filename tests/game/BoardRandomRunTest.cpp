// A long randomized run: thousands of taps of every kind (pairs, the joker
// with any tile, bombs, wrong picks, a tile tapped twice) on boards with high
// joker and bomb chances. After every fill exactly one pattern stands on two
// tiles, every other pattern on one, at most one special tile is on the board,
// every tile shows its slot's value, and no tile is lost or left behind.
// The seed is printed; PAIRHUNT_TEST_SEED=<seed> runs the same taps again.
#include <gtest/gtest.h>

#include <random>

#include "tests/game/BoardFixture.h"

namespace board_test {
namespace {

struct Config {
    const char* name;
    Level level;
    std::vector<std::string> boosters;
    int taps;
};

std::vector<Config> Configs() {
    Level a = FullLevel(5, 5, 3);
    a.available = {3, 4, 5, 6};
    a.turn = 20;
    a.chanceJoker = 300;
    a.chanceBomb = 300;
    a.chanceTurn = 100;
    a.chanceFreeze = a.chanceHelp = a.chanceX2 = 100;
    a.hintTime = 1;

    Level b = FullLevel(6, 5, 5);
    b.type = Level::Time;
    b.time = 90;
    b.field = {1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 1, 1, 1, -1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
    b.chanceJoker = 500;
    b.chanceBomb = 500;
    b.chanceTime = 100;
    b.delayTime = 0.02f;

    Level c = FullLevel(2, 2, 4);
    c.available = {5, 6, 7, 8, 9};
    c.chanceJoker = 400;
    c.chanceBomb = 400;
    return {{"5 x 5 board of 3 x 3 tiles", a, {"freeze", "help", "x2"}, 1500},
            {"board with gaps of 5 x 5 tiles", b, {}, 1500},
            {"2 x 2 board", c, {"x2"}, 500}};
}

TEST(BoardRandomRun, EveryFillKeepsOnePairAndAtMostOneSpecialTile) {
    const unsigned long long seed = TestSeed();
    for (const auto& config : Configs()) {
        SCOPED_TRACE(std::string(config.name) + ", seed " + std::to_string(seed));
        std::mt19937_64 chooser(seed);
        BoardScene scene(seed);
        const Level& level = config.level;
        scene.Play(level, config.boosters);
        ASSERT_EQ(scene.CheckInvariant(level), "") << "after the first fill";
        int fills = 0, jokers = 0, bombs = 0, fails = 0;
        engine::Subscription onShow = GameField::OnShowTiles.Subscribe([&] { ++fills; });
        engine::Subscription onFail = GameField::OnFail.Subscribe([&] { ++fails; });
        auto pick = [&](int n) { return static_cast<int>(chooser() % static_cast<unsigned long long>(n)); };

        for (int tap = 0; tap < config.taps;) {
            ASSERT_TRUE(scene.Idle());
            const int special = scene.SpecialSlot();
            const auto pair = scene.PairSlots();
            const int count = scene.board->Count();
            const int roll = pick(100);
            std::vector<int> taps;
            if (special >= 0 && scene.board->Pieces()[special] == "bomb" && roll < 20) {
                if (pick(2)) taps.push_back(pick(count));
                taps.push_back(special);
                ++bombs;
            } else if (special >= 0 && scene.board->Pieces()[special] == "joker" && roll < 35) {
                int other = pick(count - 1);
                if (other >= special) ++other;
                taps = pick(2) ? std::vector<int>{special, other} : std::vector<int>{other, special};
                ++jokers;
            } else if (roll < 50) {
                const int a = scene.SingleSlot(), b = a >= 0 ? scene.SingleSlot(a) : -1;
                if (b >= 0) taps = {a, b};
            } else if (roll < 60) {
                const int t = pick(count);
                taps = {t, t};
            } else {
                taps = pick(2) ? std::vector<int>{pair[0], pair[1]} : std::vector<int>{pair[1], pair[0]};
            }
            if (taps.empty()) taps = {pair[0], pair[1]};
            for (int t : taps) {
                if (!scene.board->TapsEnabled()) break;  // a bomb already took the turn
                ASSERT_TRUE(scene.Tap(scene.TileAt(t)));
                ++tap;
            }
            ASSERT_TRUE(scene.Settle()) << "the board did not come back to rest after tap " << tap;
            ASSERT_EQ(scene.CheckInvariant(level), "") << "after tap " << tap;
            const int specialNow = scene.SpecialSlot();
            if (specialNow >= 0) {
                EXPECT_EQ(scene.board->TileBonus(), scene.board->Pieces()[specialNow]);
            }

            // No tile is lost or left behind: one live tile per slot on the
            // board, and every other tile waits inactive in its pool.
            int live = 0;
            for (auto* child : scene.board->Object()->Children())
                if (child->GetComponent<Tile>() && child->ActiveSelf()) ++live;
            ASSERT_EQ(live, count) << "after tap " << tap;
        }
        EXPECT_GT(fills, config.taps / 4);
        // On four tiles a wrong pick needs two singles beside the pair, which a
        // special tile leaves no room for: there the run may meet none.
        if (static_cast<int>(level.field.size()) > 4) {
            EXPECT_GT(fails, 0);
        }
        EXPECT_GT(jokers + bombs, 10) << "the run met too few special tiles to mean much";
        std::printf("%s: %d fills, %d joker and %d bomb successes, %d wrong picks\n", config.name, fills,
                    jokers, bombs, fails);
    }
}

}  // namespace
}  // namespace board_test
