// The rules of a whole level alone (App::Model::LevelPlay, what the
// difficulty simulator and the play fuzz target play) against the level
// scene: one scripted player (a pick 1.5 s after the board is ready, every
// fourth one wrong) plays a turn level and a time level, both with the
// multiplier and step bonuses, on both. With one seed the boards are the
// same, fill after fill; the scores, stars and successes agree (the screen
// reads the multiplier on its frames, the rules at the instant, so a pair's
// points may differ by rounding).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/testing/TestSeed.h"
#include "game/model/LevelPlay.h"
#include "tests/game/GameManagerScene.h"

namespace play_test {
namespace {

using App::Model::Board;
using App::Model::LevelPlay;

Level Scripted(Level::Types type) {
    Level level = SmallLevel(type);
    level.columns = 4;
    level.rows = 3;
    level.field = std::vector<int>(12, 1);
    level.available = {2, 3, 4, 5, 6, 7};
    level.turn = type == Level::Turn ? 12 : 0;
    level.time = type == Level::Time ? 25 : 0;
    level.hasBonus = true;
    level.bonusStartValue = 1;
    level.bonusHoldTime = 1.5f;
    level.bonusDownTime = 1.5f;
    level.chanceJoker = 120;
    level.chanceTurn = 150;
    level.chanceTime = 150;
    level.stars = {50, 150, 400};
    return level;
}

struct Outcome {
    std::vector<std::vector<std::string>> boards;
    int score = 0, stars = 0, successes = 0;
};

// The script: the two tiles of the pair, or two that do not match.
std::vector<int> Pick(const std::vector<std::string>& pieces, const std::string& pair, int n) {
    std::vector<int> pairSlots, single;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i] == pair)
            pairSlots.push_back(static_cast<int>(i));
        else if (Board::IsOrdinary(pieces[i]))
            single.push_back(static_cast<int>(i));
    }
    if (n % 4 == 3 && single.size() >= 2) return {single[0], single[1]};
    return pairSlots;
}

Outcome OnScreen(const Level& level, unsigned long long seed) {
    Outcome out;
    LevelScreen s(seed);
    engine::Subscription counted =
        App::Component::Game::GameField::OnSuccess.Subscribe([&](bool) { ++out.successes; });
    EXPECT_TRUE(s.Play(level));
    for (int n = 0; n < 200 && s.manager->GetStatus() != Status::Stop; ++n) {
        if (!s.RunUntil([&] { return s.Idle() || s.manager->GetStatus() == Status::Stop; }, 5)) break;
        if (s.manager->GetStatus() == Status::Stop) break;
        out.boards.push_back(s.board->Pieces());
        s.Seconds(1.5f);
        if (!s.Idle()) continue;
        for (int slot : Pick(s.board->Pieces(), s.board->PairValue(), n)) {
            EXPECT_TRUE(s.Tap(slot));
            s.Frames(1);
        }
    }
    s.RunUntil([&] { return s.manager->GetStatus() == Status::Stop; }, 60);
    out.score = s.manager->score;
    out.stars = s.manager->star;
    return out;
}

// Plays the script on `play` from its first fill to its end.
Outcome Drive(LevelPlay& play) {
    Outcome out;
    LevelPlay::Observer observer;
    observer.success = [&](bool) { ++out.successes; };
    play.SetObserver(observer);
    double now = 0;
    auto wait = [&](double seconds) {
        const double until = now + seconds;
        while (!play.IsOver() && now < until) {
            now = std::min(until, play.NextEvent(now));
            play.Update(now);
        }
        if (now < until) now = until;
    };
    play.Begin(now);
    for (int n = 0; n < 200 && !play.IsOver(); ++n) {
        while (!play.Idle() && !play.IsOver()) wait(play.NextEvent(now) - now);
        if (play.IsOver()) break;
        out.boards.push_back(play.GetBoard().Pieces());
        wait(1.5);
        if (!play.Idle()) continue;
        for (int slot : Pick(play.GetBoard().Pieces(), play.GetBoard().PairValue(), n)) {
            play.Tap(slot, now);
            wait(kFrame);
        }
    }
    out.score = play.ScoreValue();
    out.stars = play.Stars();
    return out;
}

Outcome OnTheRules(const Level& level, unsigned long long seed) {
    App::Model::SeededChance chance(seed);
    LevelPlay play(level, chance);
    return Drive(play);
}

TEST(LevelPlay, TheRulesAlonePlayALevelAsTheLevelSceneDoes) {
    for (Level::Types type : {Level::Turn, Level::Time}) {
        SCOPED_TRACE(type == Level::Time ? "time level" : "turn level");
        const Level level = Scripted(type);
        const Outcome screen = OnScreen(level, 31);
        const Outcome rules = OnTheRules(level, 31);
        ASSERT_GT(screen.successes, 6);
        EXPECT_NEAR(rules.successes, screen.successes, type == Level::Time ? 1 : 0);
        const size_t shared = std::min(screen.boards.size(), rules.boards.size()) - 1;
        for (size_t i = 0; i < shared; ++i) ASSERT_EQ(rules.boards[i], screen.boards[i]) << "fill " << i;
        EXPECT_NEAR(rules.score, screen.score, screen.score * 0.05);
        EXPECT_EQ(rules.stars, screen.stars);
    }
}

// The simulator plays thousands of levels on one LevelPlay: restarted after
// a play of another level (another shape, tile size, limit, boosters, a bomb
// and jokers on the board), it plays as a new one.
TEST(LevelPlay, ARestartedPlayPlaysAsANewOne) {
    const unsigned long long seed = engine::TestSeed("restarted play");
    Level other = Scripted(Level::Time);
    other.columns = 5;
    other.field = std::vector<int>(15, 1);
    other.tileSize = 4;
    other.available = {};
    other.chanceBomb = 200;
    other.chanceFreeze = 100;
    other.booster = Level::Freeze | Level::Help;
    for (Level::Types type : {Level::Turn, Level::Time}) {
        SCOPED_TRACE(type == Level::Time ? "time level" : "turn level");
        const Level level = Scripted(type);
        const Outcome fresh = OnTheRules(level, seed);

        App::Model::SeededChance first(seed + 1);
        LevelPlay play(other, first, {{"freeze", 3, 1}, {"help", 2, 1}}, LevelPlay::Timings{});
        Drive(play);
        ASSERT_TRUE(play.IsOver());

        App::Model::SeededChance again(seed);
        play.Restart(level, again, {}, LevelPlay::Timings{});
        const Outcome restarted = Drive(play);
        EXPECT_EQ(restarted.boards, fresh.boards);
        EXPECT_EQ(restarted.successes, fresh.successes);
        EXPECT_EQ(restarted.score, fresh.score);
        EXPECT_EQ(restarted.stars, fresh.stars);
    }
}

// The board compares its values as codes and writes their text only when
// asked: after every tap and refill of a random play (with jokers and bombs
// on every tile size) the text and the codes name the same values.
TEST(LevelPlay, TheBoardsTextAndCodesAgreeThroughAPlay) {
    const unsigned long long seed = engine::TestSeed("board codes");
    for (int tileSize : {3, 4, 5}) {
        SCOPED_TRACE("tile size " + std::to_string(tileSize));
        Level level = Scripted(Level::Turn);
        level.tileSize = tileSize;
        level.available = {};
        level.chanceJoker = 150;
        level.chanceBomb = 150;
        App::Model::SeededChance chance(seed + static_cast<unsigned long long>(tileSize));
        Board board(chance);
        board.SetLevel(level);
        board.Fill();
        std::mt19937 taps(static_cast<std::mt19937::result_type>(seed));
        auto agree = [&] {
            const auto& pieces = board.Pieces();
            ASSERT_EQ(pieces.size(), board.Codes().size());
            for (size_t i = 0; i < pieces.size(); ++i) {
                EXPECT_EQ(Board::CodeOf(pieces[i]), board.Codes()[i]) << "slot " << i;
                EXPECT_EQ(Board::TextOf(board.Codes()[i]), pieces[i]) << "slot " << i;
                if (Board::IsOrdinary(pieces[i])) {
                    EXPECT_EQ(Board::OnesOf(board.Codes()[i]), Board::OnesCount(pieces[i])) << "slot " << i;
                }
            }
            EXPECT_EQ(Board::CodeOf(board.PairValue()), board.PairCode());
        };
        agree();
        int specials = 0;
        for (int n = 0; n < 300; ++n) {
            const int slot = static_cast<int>(taps() % static_cast<unsigned>(board.Count()));
            const auto kind = board.Tap(slot).kind;
            if (kind == Board::TapKind::Pair || kind == Board::TapKind::Bomb) {
                // The freed slots are free in the text before the refill.
                agree();
                specials += board.Hidden().size() > 2 ? 1 : 0;
                board.TakeStepBonus();
                board.Refill();
            }
            agree();
            // A pair now and then, so that the board keeps changing.
            if (n % 3 == 0) {
                const auto slots = board.HintSlots();
                ASSERT_EQ(slots.size(), 2u);
                board.Unselect();
                board.Tap(slots[0]);
                board.Tap(slots[1]);
                agree();
                board.TakeStepBonus();
                board.Refill();
                agree();
            }
        }
        EXPECT_GT(specials, 0) << "no bomb went off";
    }
}

}  // namespace
}  // namespace play_test
