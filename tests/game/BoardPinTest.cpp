// Games pinned by their seed: a few scripted games on the board, each fixed
// by the seed of the game's random source and by a tap script that looks only
// at what the board shows. Every value of every fill and the score are folded
// into one number per game, recorded once; a change to the rules or to the
// order of the draws that would give a player another board for the same seed
// changes that number. The same games played on the board's rules alone
// (`App::Model::Board` with a `SeededChance` of the seed, the score kept by
// `App::Model::Score`) give the same numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "game/model/Board.h"
#include "game/model/Chance.h"
#include "game/model/Score.h"
#include "tests/game/BoardFixture.h"

namespace board_test {
namespace {

// FNV-1a over every value of every fill, then the score.
class Fold {
  public:
    void Add(const std::string& text) {
        for (unsigned char c : text) _h = (_h ^ c) * 1099511628211ULL;
        _h = (_h ^ 0xffu) * 1099511628211ULL;
    }
    void Add(const std::vector<std::string>& pieces) {
        for (const auto& p : pieces) Add(p);
    }
    std::uint64_t Value() const { return _h; }

  private:
    std::uint64_t _h = 1469598103934665603ULL;
};

struct Game {
    const char* name;
    Level level;
    std::vector<std::string> boosters;
    unsigned long long seed;
    int picks;
    std::uint64_t fold;  // recorded
    int score;           // recorded
    // Whether the model alone draws as the screen does: a bomb shakes the
    // camera, and the shake draws from the same random service as the rolls.
    bool modelAlone;
};

std::vector<Game> Games() {
    Level a = FullLevel(3, 3, 3);
    Level b = FullLevel(5, 4, 4);
    b.turn = 30;
    b.available = {3, 5, 7, 9, 11};
    b.chanceJoker = 150;
    b.chanceTurn = 100;
    b.chanceHelp = b.chanceX2 = 80;
    b.pairScore = 10;
    b.tileScore = 2;
    Level c = FullLevel(6, 5, 5);
    c.field = {1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 1, 1, 1, -1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
    c.type = Level::Time;
    c.time = 60;
    c.chanceJoker = 300;
    c.chanceBomb = 400;
    c.chanceTime = 100;
    c.pairScore = 7;
    c.tileScore = 3;
    c.pair = {2, 9};
    return {{"3 x 3 board", a, {}, 11, 40, 0xa12a4f31215defa3ULL, 570, true},
            {"5 x 4 board with jokers and step bonuses",
             b,
             {"help", "x2"},
             12,
             60,
             0x11aa6111d9b1712aULL,
             400,
             true},
            {"board with gaps, jokers and bombs", c, {}, 13, 80, 0x944f3994d71f4186ULL, 495, false}};
}

// The script: what a player taps, from what the board shows alone.
std::vector<int> Script(const std::vector<std::string>& pieces, const std::string& pair,
                        std::mt19937_64& rng) {
    std::vector<int> pairSlots, single;
    int special = -1;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const int s = static_cast<int>(i);
        if (IsSpecial(pieces[i]))
            special = s;
        else if (pieces[i] == pair)
            pairSlots.push_back(s);
        else
            single.push_back(s);
    }
    const int roll = static_cast<int>(rng() % 100);
    if (special >= 0 && roll < 30) {
        if (pieces[static_cast<size_t>(special)] == "bomb") return {special};
        return {static_cast<int>(rng() % 2) ? special : pairSlots[0],
                single.empty() ? pairSlots[1] : single[0]};
    }
    if (roll < 45 && single.size() >= 2) return {single[0], single[single.size() - 1]};
    if (roll < 50) return {pairSlots[0], pairSlots[0]};
    return rng() % 2 ? std::vector<int>{pairSlots[0], pairSlots[1]}
                     : std::vector<int>{pairSlots[1], pairSlots[0]};
}

TEST(BoardPin, ScriptedGamesGiveTheRecordedBoardsAndScores) {
    for (const Game& game : Games()) {
        SCOPED_TRACE(game.name);
        BoardScene scene(game.seed);
        scene.Play(game.level, game.boosters);
        Fold fold;
        fold.Add(scene.board->Pieces());
        std::mt19937_64 rng(game.seed);
        for (int pick = 0; pick < game.picks; ++pick) {
            ASSERT_TRUE(scene.Idle());
            for (int slot : Script(scene.board->Pieces(), scene.board->PairValue(), rng)) {
                if (!scene.board->TapsEnabled()) break;
                ASSERT_TRUE(scene.Tap(scene.TileAt(slot)));
            }
            ASSERT_TRUE(scene.Settle());
            fold.Add(scene.board->Pieces());
        }
        fold.Add(std::to_string(scene.manager->score));
        EXPECT_EQ(fold.Value(), game.fold);
        EXPECT_EQ(scene.manager->score, game.score);
    }
}

TEST(BoardPin, TheSameGamesOnTheRulesAloneGiveTheSameBoardsAndScores) {
    using App::Model::Board;
    for (const Game& game : Games()) {
        if (!game.modelAlone) continue;
        SCOPED_TRACE(game.name);
        App::Model::SeededChance chance(game.seed);
        Board board(chance);
        App::Model::Score score(game.level.pairScore, game.level.tileScore, game.level.stars);
        board.SetLevel(game.level);
        board.SetBoosters(game.boosters);
        board.Fill();
        board.ShowOrder();
        Fold fold;
        fold.Add(board.Pieces());
        std::mt19937_64 rng(game.seed);
        for (int pick = 0; pick < game.picks; ++pick) {
            for (int slot : Script(board.Pieces(), board.PairValue(), rng)) {
                const Board::TapResult tap = board.Tap(slot);
                if (tap.kind != Board::TapKind::Pair && tap.kind != Board::TapKind::Bomb) continue;
                board.TakeStepBonus();
                const std::vector<Board::ScoreType> types = board.HiddenScore();
                board.Refill();
                for (Board::ScoreType type : types)
                    if (type != Board::ScoreType::Empty)
                        score.Add(type == Board::ScoreType::Pair, 1.0f, false);
                break;
            }
            fold.Add(board.Pieces());
        }
        fold.Add(std::to_string(score.Value()));
        EXPECT_EQ(fold.Value(), game.fold);
        EXPECT_EQ(score.Value(), game.score);
    }
}

}  // namespace
}  // namespace board_test
