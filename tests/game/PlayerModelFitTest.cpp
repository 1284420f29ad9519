// The fit of the player model to play records. A scripted player of known
// timing (a player model with its own numbers) plays real level screens on
// the virtual clock: at every showing of the board it draws its search time
// from the model's find-time law for the board as it stands, picks wrong at
// the model's rate, and taps the tiles exactly when the model says. The
// recorder of the level screen writes what it saw to the data folder, and
// the fit must find the model's numbers again from those records. Beside it:
// broken record lines, named by file, line and field.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "game/balance/LevelPlayer.h"
#include "game/balance/PlayRecord.h"
#include "game/balance/PlayerModel.h"
#include "game/services/PlayRecordFile.h"
#include "tests/game/GameManagerScene.h"
#include "tests/game/PlayRecordFixture.h"
#include "tools/levelsim/Fit.h"

namespace play_test {
namespace {

using App::Model::Board;
using App::Services::PlayRecordFile;
using LevelSim::Fit;
using LevelSim::PlayerModel;
using LevelSim::PlayRecord;

// A turn level of `columns` × `rows` tiles of `tileSize`, with no hint
// unless asked, no specials and no step bonuses.
Level TurnLevel(const std::string& key, int columns, int rows, int tileSize, std::vector<int> available,
                int turns, float hintTime = 0) {
    Level level;
    level.key = key;
    level.columns = columns;
    level.rows = rows;
    level.field = std::vector<int>(static_cast<size_t>(columns * rows), 1);
    level.tileSize = tileSize;
    level.type = Level::Turn;
    level.turn = turns;
    level.stars = {100, 200, 300};
    level.pairScore = 10;
    level.tileScore = 5;
    level.available = std::move(available);
    level.hintTime = hintTime;
    level.delayTime = 0.01f;
    return level;
}

// The scripted player: the simulator's player (LevelPlayer) on the real
// screen, timed by `model`, drawing from its own seeded source.
class ScriptedPlayer {
  public:
    // Made before the screen, so that it sees the board's first showing.
    ScriptedPlayer(LevelScreen& screen, const PlayerModel& model, unsigned long long seed)
        : _s(screen), _model(model), _rng(seed) {
        _shown = GameField::OnShowTiles.Subscribe([this] { _shownAt = Now(); });
    }

    // Plays the level screen from the start of play to its end.
    void PlayToTheEnd() {
        for (int guard = 0; guard < 5000 && !Over(); ++guard) {
            // A success resolves in a few tenths of a second: coarse frames will do.
            ASSERT_TRUE(_s.runner.RunUntil([&] { return _s.Idle() || Over(); }, 30, 0.2f));
            if (Over()) break;
            Search();
        }
        // The end of the level is recorded in its last frames.
        _s.Frames(2);
    }

  private:
    double Now() { return _s.engine().GameTimeExact(); }
    bool Over() const { return _s.manager->GetStatus() == Status::Stop; }

    // Lets the game clock run to `time` exactly; false when the level ended
    // meanwhile (its last pair found, it ends as the board shows again).
    bool RunTo(double time) {
        while (Now() < time - 1e-9 && !Over()) {
            const double left = time - Now();
            _s.runner.Frames(1, static_cast<float>(std::min(left, 1.0 / 3)));
        }
        return !Over();
    }

    float Uniform() { return std::uniform_real_distribution<float>(0, 1)(_rng); }

    void Search() {
        const Board& board = _s.board->Model();
        const int cells = _s.board->Model().GetLevel().tileSize * _s.board->Model().GetLevel().tileSize;
        const int tileSize = _s.board->Model().GetLevel().tileSize;
        std::vector<int> pair, alike, others;
        const int pairOnes = Board::OnesOf(board.PairCode());
        int tiles = 0;
        for (size_t i = 0; i < board.Codes().size(); ++i) {
            const Board::Code code = board.Codes()[i];
            if (!Board::IsPattern(code)) continue;
            ++tiles;
            if (code == board.PairCode())
                pair.push_back(static_cast<int>(i));
            else if (_model.LookAlike(Board::OnesOf(code), pairOnes, cells))
                alike.push_back(static_cast<int>(i));
            else
                others.push_back(static_cast<int>(i));
        }
        ASSERT_EQ(pair.size(), 2u);
        // The search starts afresh after each wrong pick.
        double began = std::max(_shownAt, _lastPick);
        for (;;) {
            const float mean = _model.MeanFindTime(tiles, static_cast<int>(alike.size()) + 2,
                                                   PlayerModel::Bits(pairOnes, cells));
            const float sigma = _model.spread;
            float time =
                std::exp(std::normal_distribution<float>(std::log(mean) - sigma * sigma / 2, sigma)(_rng));
            std::vector<int> wrong = alike;
            if (wrong.size() < 2) wrong.insert(wrong.end(), others.begin(), others.end());
            const bool wrongPick = wrong.size() >= 2 && Uniform() < _model.WrongChance(tileSize);
            int first = pair[0], second = pair[1];
            if (wrongPick) {
                time *= 0.3f + 0.6f * Uniform();
                std::shuffle(wrong.begin(), wrong.end(), _rng);
                first = wrong[0];
                second = wrong[1];
            }
            if (!RunTo(began + time)) return;
            ASSERT_TRUE(_s.Tap(first));
            if (!RunTo(began + time + LevelSim::LevelPlayer::kFrame + _model.tapGap)) return;
            ASSERT_TRUE(_s.Tap(second));
            _lastPick = Now();
            if (!wrongPick) return;
            ++wrongs;
            began = _lastPick;
        }
    }

    LevelScreen& _s;
    PlayerModel _model;
    std::mt19937_64 _rng;
    double _shownAt = 0, _lastPick = -1;
    engine::Subscription _shown;

  public:
    int wrongs = 0;
};

// The player the records come from: no model of the report, every number
// its own.
PlayerModel Scripted() {
    PlayerModel m;
    m.name = "scripted";
    m.orient = 0.55f;
    m.scanPerTile = 0.045f;
    m.compareBase = 0.06f;
    m.comparePerBit = 0.017f;
    m.weber = 0.18f;
    // A steady player: the spread of real players would need some thousand
    // finds more for the same sureness.
    m.spread = 0.05f;
    m.tapGap = 0.3f;
    m.wrongRate = 0.3f;
    return m;
}

TEST(PlayRecords, TheFitFindsTheTimingOfAScriptedPlayerAgainFromTheRecordsOfTheLevelScreen) {
    // One fixed sample of records: the fit's own error bars (printed) say how
    // far another sample may land; over seeds a parameter lands 10 % off now
    // and then (compareBase, which trades against orient), and a test must
    // not fail by the draw.
    constexpr unsigned long long seed = 1;
    const PlayerModel truth = Scripted();
    // Boards of 9 to 42 tiles of the three sizes, narrow and wide bands of
    // ones counts, and one with a hint that often comes first.
    const std::vector<Level> levels = {
        TurnLevel("101", 3, 3, 3, {2, 3, 4, 5, 6, 7}, 150),
        TurnLevel("102", 6, 5, 3, {3, 4, 5, 6}, 120),
        TurnLevel("103", 5, 4, 4, {2, 3, 4, 5, 6, 10, 11, 12, 13, 14}, 120),
        TurnLevel("104", 4, 4, 4, {}, 150, 1.8f),
        TurnLevel("105", 6, 6, 5, {3, 4, 5, 6, 7, 18, 19, 20, 21, 22}, 50),
        TurnLevel("106", 4, 3, 5, {}, 150),
        TurnLevel("107", 7, 6, 3, {2, 3, 4, 5, 6, 7}, 100),
        TurnLevel("108", 6, 4, 4, {2, 3, 4, 5, 6, 10, 11, 12, 13, 14}, 100),
    };
    std::vector<std::filesystem::path> files;
    const char* scratch = std::getenv("TEST_TMPDIR");
    const std::filesystem::path kept_dir =
        std::filesystem::path(scratch ? scratch : std::filesystem::temp_directory_path().string()) /
        "pairhunt-scripted-records";
    std::filesystem::create_directories(kept_dir);
    int wrongs = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE("level " + levels[i].key);
        auto s = std::make_unique<LevelScreen>(seed + i);
        ScriptedPlayer player(*s, truth, seed * 31 + i);
        // The opening in coarse frames too.
        s->runner.Store().SetString(GameManager::TestLevelKey, levels[i].ToJson());
        s->Build();
        ASSERT_TRUE(s->runner.RunUntil([&] { return s->manager->GetStatus() == Status::Start; }, 30, 0.1f));
        player.PlayToTheEnd();
        wrongs += player.wrongs;
        const auto file = s->runner.DataDir() / PlayRecordFile::kName;
        ASSERT_TRUE(std::filesystem::exists(file));
        const auto kept = kept_dir / (levels[i].key + ".jsonl");
        std::filesystem::copy_file(file, kept, std::filesystem::copy_options::overwrite_existing);
        files.push_back(kept);
    }
    // Kept for the simulator: ./dev levels --fit <folder>/*.jsonl
    std::printf("the scripted player's records: %s\n", kept_dir.string().c_str());
    const auto records = Fit::Load(files);
    ASSERT_EQ(records.size(), levels.size());
    const auto result = Fit::Run(records, PlayerModel::Named("average"));
    std::printf("%s", Fit::Describe(result, truth).c_str());
    EXPECT_EQ(result.wrongs, wrongs);
    for (const char* name : {"orient", "scanPerTile", "compareBase", "comparePerBit", "spread", "weber",
                             "tapGap", "wrongRate"}) {
        float PlayerModel::*member = nullptr;
        for (const auto& f : Fit::Fields())
            if (std::string(f.name) == name) member = f.member;
        const double want = truth.*member;
        EXPECT_NEAR(result.Of(name).value, want, 0.1 * want) << name;
    }
}

// The balance plays with the fitted player in the average's place and the
// other models moved by the same factors, field by field.
TEST(PlayRecords, TheModelsToBalanceWithAreMovedByTheFit) {
    const PlayerModel& average = PlayerModel::Named("average");
    PlayerModel fitted = average;
    fitted.orient = average.orient * 2;
    fitted.wrongRate = average.wrongRate / 2;
    fitted.hintReaction = 9;  // not fitted: left as it was
    const auto moved = Fit::Moved(PlayerModel::All(), average, fitted);
    ASSERT_EQ(moved.size(), PlayerModel::All().size());
    for (size_t i = 0; i < moved.size(); ++i) {
        const PlayerModel& was = PlayerModel::All()[i];
        SCOPED_TRACE(was.name);
        EXPECT_EQ(moved[i].name, was.name);
        EXPECT_FLOAT_EQ(moved[i].orient, was.orient * 2);
        EXPECT_FLOAT_EQ(moved[i].wrongRate, was.wrongRate / 2);
        EXPECT_FLOAT_EQ(moved[i].scanPerTile, was.scanPerTile);
        EXPECT_FLOAT_EQ(moved[i].hintReaction, was.hintReaction);
    }
}

// ---- broken record lines, as the fit reads them ----

TEST(PlayRecords, ABrokenRecordLineIsNamedByFileLineAndField) {
    const std::string good = SampleLine(3);
    struct Case {
        const char* what;
        std::string line;
        const char* said;
    };
    auto with = [&](const std::string& from, const std::string& to) {
        std::string line = good;
        const size_t at = line.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) line.replace(at, from.size(), to);
        return line;
    };
    const Case cases[] = {
        {"not JSON", "{\"version\":1,", "records.jsonl:2: "},
        {"not an object", "[1,2]", "records.jsonl:2: "},
        {"empty", "", "records.jsonl:2: an empty line"},
        {"another version", with("\"version\":1", "\"version\":2"), "records.jsonl:2: version: 2 is not 1"},
        {"no level", with("\"level\":\"7\",", ""), "records.jsonl:2: level: missing"},
        {"unknown type", with("\"turn\"", "\"race\""), "records.jsonl:2: type: "},
        {"tile size", with("\"tileSize\":3", "\"tileSize\":6"), "records.jsonl:2: tileSize: "},
        {"end", with("\"win\"", "\"won\""), "records.jsonl:2: end: "},
        {"wrong kind of number", with("\"score\":3", "\"score\":\"3\""), "records.jsonl:2: score: "},
        {"negative find", with("\"find\":2.5", "\"find\":-2"), "records.jsonl:2: finds[0].find: "},
        {"first after the find", with("\"first\":2.1", "\"first\":3"),
         "records.jsonl:2: finds[0].first: after the find"},
        {"pair count too big", with("\"pair\":4", "\"pair\":10"), "records.jsonl:2: finds[0].pair: "},
        {"pair not on the board", with("\"pair\":4", "\"pair\":5"),
         "records.jsonl:2: finds[0].pairTiles: tile 0 of the board is not one of the pair"},
        {"pair tiles", with("\"pairTiles\":[0,1]", "\"pairTiles\":[0]"),
         "records.jsonl:2: finds[0].pairTiles: missing, or not two tiles"},
        {"fresh tile off the board", with("\"fresh\":[1,3]", "\"fresh\":[1,4]"),
         "records.jsonl:2: finds[0].fresh: tile 4 is not on the board"},
        {"board digit", with("\"4415\"", "\"44z5\""), "records.jsonl:2: finds[0].board: tile 2"},
        {"wrong pick out of order", with("{\"first\":0.5,\"second\":0.8}", "{\"first\":0.9,\"second\":0.8}"),
         "records.jsonl:2: finds[0].wrong[0]: its taps are out of order"},
        {"kind", with("\"pair\",", "\"twin\","), "records.jsonl:2: finds[0].kind: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Fit::Parse(good + "\n" + c.line + "\n", "records.jsonl");
            ADD_FAILURE() << "read without complaint: " << c.line;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.said, 0), 0u) << e.what();
        }
    }
    // A last line cut short is named as such.
    try {
        Fit::Parse(good + "\n" + good.substr(0, 30), "records.jsonl");
        ADD_FAILURE() << "a cut line read without complaint";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("records.jsonl:2: "), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("cut short"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Fit::Parse(good + "\n", "records.jsonl").size(), 1u);
    // Files: one that is not there, and too few searches to fit.
    EXPECT_THROW(Fit::Load({"/nonexistent/records.jsonl"}), std::runtime_error);
    EXPECT_THROW(Fit::Run(Fit::Parse(good + "\n", "records.jsonl"), PlayerModel::Named("average")),
                 std::runtime_error);
}

}  // namespace
}  // namespace play_test
