// The play records the level screen keeps in the data folder: a level
// played by tapping the real tiles is recorded with its finds, wrong picks
// and hint on the game clock; a screen left early keeps its finds; and the
// file stays bounded, whole through writes cut short, and set aside with a
// message when broken, never touching the progress.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "game/balance/PlayRecord.h"
#include "game/services/PlayRecordFile.h"
#include "game/services/PlayRecorder.h"
#include "tests/game/GameManagerScene.h"
#include "tests/game/PlayRecordFixture.h"

namespace play_test {
namespace {

using App::Model::Board;
using App::Services::PlayRecordFile;
using LevelSim::PlayRecord;

// ---- what the recorder writes ----

App::Services::PlayRecorder* RecorderOf(const LevelScreen& s) {
    return s.board->Object()->GetComponent<App::Services::PlayRecorder>();
}

// The board's ones counts, as the record has them.
std::string BoardOnes(const GameField& board) {
    std::string ones;
    for (Board::Code code : board.Model().Codes())
        if (Board::IsPattern(code)) ones += PlayRecord::Digit(Board::OnesOf(code));
    return ones;
}

TEST(PlayRecords, ALevelPlayedIsRecordedWithItsFindsWrongPicksAndHintOnTheGameClock) {
    LevelScreen s;
    Level level = SmallLevel();
    level.turn = 2;
    level.hintTime = 3;
    double shown = -1;
    engine::Subscription showing =
        GameField::OnShowTiles.Subscribe([&] { shown = s.engine().GameTimeExact(); });
    ASSERT_TRUE(s.Play(level));
    auto* recorder = RecorderOf(s);
    ASSERT_NE(recorder, nullptr);
    const std::string firstBoard = BoardOnes(*s.board);
    const int firstPair = Board::OnesOf(s.board->Model().PairCode());
    const double began = shown;
    auto since = [&] { return static_cast<float>(s.engine().GameTimeExact() - began); };

    // One wrong pick, a pause of two seconds that counts for nothing, the pair.
    s.RunUntil([&] { return since() >= 1.0f; }, 5);
    const auto wrong = s.WrongSlots();
    ASSERT_TRUE(s.Tap(wrong.first));
    const float wrongFirst = since();
    s.Seconds(0.25f);
    ASSERT_TRUE(s.Tap(wrong.second));
    const float wrongSecond = since();
    s.Seconds(0.5f);
    {
        engine::ClockHold pause = s.engine().HoldClock("test pause");
        s.runner.Seconds(2, kFrame);
    }
    const auto pair = s.PairSlots();
    ASSERT_TRUE(s.Tap(pair[0]));
    const float pairFirst = since();
    s.Seconds(0.3f);
    ASSERT_TRUE(s.Tap(pair[1]));
    const float found = since();
    EXPECT_NEAR(found, 2.05f, 0.03f) << "the pause is not counted";

    // The second search outlasts the hint (due three seconds after the show).
    ASSERT_TRUE(s.Settle());
    const double secondShow = shown;
    const std::string secondBoard = BoardOnes(*s.board);
    const std::vector<int> secondPair = s.PairSlots();  // on a board of ordinary tiles only
    s.RunUntil([&] { return s.engine().GameTimeExact() - secondShow >= 3.5; }, 10);
    s.TapPair();
    ASSERT_TRUE(s.RunUntil([&] { return recorder->Written(); }, 10));

    const auto text = ReadFile(s.runner.DataDir() / PlayRecordFile::kName);
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    const PlayRecord r = PlayRecord::FromLine(text.substr(0, text.size() - 1));
    EXPECT_EQ(r.level, "1");
    EXPECT_EQ(r.type, "turn");
    EXPECT_EQ(r.tileSize, 3);
    EXPECT_EQ(r.tiles, 9);
    EXPECT_EQ(r.end, "win");
    EXPECT_EQ(r.score, s.manager->score);
    EXPECT_EQ(r.stars, 1);
    ASSERT_EQ(r.finds.size(), 2u);
    const auto& f = r.finds[0];
    EXPECT_EQ(f.kind, "pair");
    EXPECT_EQ(f.board, firstBoard);
    EXPECT_EQ(f.pair, firstPair);
    ASSERT_EQ(f.wrong.size(), 1u);
    EXPECT_NEAR(f.wrong[0].first, wrongFirst, 1e-4);
    EXPECT_NEAR(f.wrong[0].second, wrongSecond, 1e-4);
    EXPECT_NEAR(f.first, pairFirst, 1e-4);
    EXPECT_NEAR(f.find, found, 1e-4);
    EXPECT_EQ(f.hint, -1) << "every tap put the hint off";
    EXPECT_TRUE(f.fresh.empty()) << "the first fill";
    ASSERT_EQ(f.pairTiles.size(), 2u);
    const auto& g = r.finds[1];
    EXPECT_EQ(g.board, secondBoard);
    // The refill put the first pair's two cells back, one of them with a tile of the new pair.
    EXPECT_EQ(g.fresh.size(), 2u);
    EXPECT_EQ(g.pairTiles, secondPair);
    ASSERT_EQ(g.pairTiles.size(), 2u);
    EXPECT_TRUE(std::find(g.fresh.begin(), g.fresh.end(), g.pairTiles[0]) != g.fresh.end() ||
                std::find(g.fresh.begin(), g.fresh.end(), g.pairTiles[1]) != g.fresh.end());
    EXPECT_TRUE(g.wrong.empty());
    EXPECT_NEAR(g.hint, 3.0f, 1e-3);
    EXPECT_NEAR(g.first, 3.5f, 0.02f);
    EXPECT_NEAR(g.find, g.first, 1e-4) << "both taps of the pair fell in one frame";
    // Nothing of it went to the analytics log.
    for (const auto& e : s.engine().Get<engine::Analytics>().Events())
        EXPECT_EQ(e.name.find("record"), std::string::npos);
}

TEST(PlayRecords, AScreenLeftBeforeTheEndKeepsItsFindsAsALeftPlay) {
    LevelScreen s;
    Level level = SmallLevel();
    level.turn = 5;
    ASSERT_TRUE(s.Play(level));
    s.Seconds(1);
    s.TapPair();
    ASSERT_TRUE(s.Settle());
    engine::SceneObject::Destroy(s.board->Object());
    s.Frames(2);
    const auto text = ReadFile(s.runner.DataDir() / PlayRecordFile::kName);
    ASSERT_FALSE(text.empty());
    const PlayRecord r = PlayRecord::FromLine(text.substr(0, text.size() - 1));
    EXPECT_EQ(r.end, "left");
    EXPECT_EQ(r.finds.size(), 1u);
}

// The first tutorial points at the pair while the clock stands still: the
// search it cut short is marked as one the hint may have shortened.
TEST(PlayRecords, ASearchUnderATutorialIsMarkedAsHinted) {
    LevelScreen s;
    s.runner.Store().SetInt("tutorial_search", 0);
    s.runner.Store().SetString(GameManager::TestLevelKey, SmallLevel().ToJson());
    s.Build();
    ASSERT_TRUE(s.RunUntil([&] { return s.manager->GetStatus() == Status::Tutorial; }, 30));
    s.Seconds(1);
    const auto pair = s.PairSlots();
    s.runner.Tap(s.TileAt(pair[0])->Object());
    s.Frames(2);
    s.runner.Tap(s.TileAt(pair[1])->Object());
    s.Frames(2);
    const auto& finds = RecorderOf(s)->Record().finds;
    ASSERT_EQ(finds.size(), 1u);
    EXPECT_GE(finds[0].hint, 0);
    EXPECT_LE(finds[0].hint, finds[0].first);
}

// A search that ends with a joker pair or a bomb is kept under its kind; a
// bomb's one tap is both its first and its last.
TEST(PlayRecords, AFindEndedByAJokerOrABombIsRecordedUnderItsKind) {
    for (const std::string kind : {"joker", "bomb"}) {
        SCOPED_TRACE(kind);
        LevelScreen s;
        Level level = SmallLevel();
        level.turn = 1;
        (kind == "bomb" ? level.chanceBomb : level.chanceJoker) = 1000;
        ASSERT_TRUE(s.Play(level));
        const auto& pieces = s.board->Pieces();
        const auto special = std::find(pieces.begin(), pieces.end(), kind);
        ASSERT_NE(special, pieces.end());
        s.Seconds(1);
        ASSERT_TRUE(s.Tap(static_cast<int>(special - pieces.begin())));
        if (kind == "joker") {
            s.Seconds(0.3f);
            ASSERT_TRUE(s.Tap(s.WrongSlots().first));
        }
        ASSERT_TRUE(s.RunUntil([&] { return RecorderOf(s)->Written(); }, 10));
        const auto text = ReadFile(s.runner.DataDir() / PlayRecordFile::kName);
        ASSERT_FALSE(text.empty());
        const PlayRecord r = PlayRecord::FromLine(text.substr(0, text.size() - 1));
        ASSERT_EQ(r.finds.size(), 1u);
        EXPECT_EQ(r.finds[0].kind, kind);
        if (kind == "bomb")
            EXPECT_EQ(r.finds[0].first, r.finds[0].find);
        else
            EXPECT_NEAR(r.finds[0].find - r.finds[0].first, 0.3f, 0.02f);
    }
}

// The records are read and checked as the level is prepared, so that its
// end only appends: a broken file is set aside then, the progress untouched.
TEST(PlayRecords, TheLevelScreenSetsABrokenRecordFileAsideAsTheLevelIsPrepared) {
    LevelScreen s;
    const auto file = s.runner.DataDir() / PlayRecordFile::kName;
    WriteFile(file, SampleLine(1) + "\nnot a record\n");
    s.runner.Store().SetString("progress", "saved progress");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(s.Play(SmallLevel()));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("line 2: "), std::string::npos) << said;
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(ReadFile(file.string() + PlayRecordFile::kBrokenSuffix), SampleLine(1) + "\nnot a record\n");
    EXPECT_EQ(s.runner.Store().GetString("progress"), "saved progress");
}

// ---- the file ----

class RecordFile : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* scratch = std::getenv("TEST_TMPDIR");
        dir = std::filesystem::path(scratch ? scratch : std::filesystem::temp_directory_path().string()) /
              ("play-record-file-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    static std::string Line(int score, int finds = 1) { return SampleLine(score, finds); }
    // The scores of the records of the file, oldest first.
    std::vector<int> Scores() const {
        std::vector<int> out;
        std::istringstream in(ReadFile(file()));
        for (std::string line; std::getline(in, line);) out.push_back(PlayRecord::FromLine(line).score);
        return out;
    }
    std::filesystem::path file() const { return dir / PlayRecordFile::kName; }

    std::filesystem::path dir;
};

TEST_F(RecordFile, RecordsAreAppendedAndTheOldestGoOnceTheFileIsFull) {
    PlayRecordFile records(dir);
    EXPECT_TRUE(records.Append(Line(1)));
    EXPECT_TRUE(records.Append(Line(2)));
    EXPECT_EQ(Scores(), (std::vector<int>{1, 2}));

    const std::string big = Line(0, 200);
    const int count = static_cast<int>(PlayRecordFile::kMaxBytes / big.size()) + 5;
    for (int i = 3; i < 3 + count; ++i) EXPECT_TRUE(records.Append(Line(i, 200)));
    const auto size = std::filesystem::file_size(file());
    EXPECT_LE(size, PlayRecordFile::kMaxBytes);
    EXPECT_GE(size, PlayRecordFile::kKeepBytes - big.size() - 1);
    const auto scores = Scores();
    ASSERT_FALSE(scores.empty());
    EXPECT_EQ(scores.back(), 2 + count) << "the newest stays";
    for (size_t i = 1; i < scores.size(); ++i)
        EXPECT_EQ(scores[i], scores[i - 1] + 1) << "whole records, in order";
    EXPECT_FALSE(std::filesystem::exists(file().string() + ".new"));
}

TEST_F(RecordFile, AWriteCutShortIsDroppedAndTheRecordsBeforeItKept) {
    WriteFile(file(), Line(1) + "\n" + Line(2) + "\n" + Line(3).substr(0, 40));
    PlayRecordFile records(dir);
    EXPECT_TRUE(records.Append(Line(4)));
    EXPECT_EQ(Scores(), (std::vector<int>{1, 2, 4}));
    EXPECT_FALSE(std::filesystem::exists(file().string() + PlayRecordFile::kBrokenSuffix));
}

TEST_F(RecordFile, ABrokenFileIsSetAsideWithAMessageAndTheProgressIsLeftAlone) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"not JSON", Line(1) + "\nno record\n"},
        {"a record of another version", Line(1) + "\n" + std::string(R"({"version":9})") + "\n"},
        {"binary", std::string("\0\1\2\n", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::HeadlessRunner runner(engine::HeadlessRunner::Options{.dataDir = dir});
        runner.Store().SetString("progress", "saved progress");
        WriteFile(file(), c.text);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(PlayRecordFile(dir).Mend());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(std::filesystem::exists(file()));
        EXPECT_TRUE(PlayRecordFile(dir).Append(Line(5)));
        EXPECT_NE(said.find("cannot be read (line "), std::string::npos) << said;
        EXPECT_NE(said.find("set aside as"), std::string::npos) << said;
        EXPECT_EQ(ReadFile(file().string() + PlayRecordFile::kBrokenSuffix), c.text);
        EXPECT_EQ(Scores(), std::vector<int>{5});
        EXPECT_EQ(runner.Store().GetString("progress"), "saved progress");
    }
}

TEST_F(RecordFile, SomethingElseThanAFileUnderTheNameIsRefusedWithoutAWait) {
    std::filesystem::create_directories(file());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(PlayRecordFile(dir).Append(Line(1)));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a regular file"), std::string::npos);
    std::filesystem::remove(file());
    ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(PlayRecordFile(dir).Append(Line(1)));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("a pipe"), std::string::npos);
}

}  // namespace
}  // namespace play_test
