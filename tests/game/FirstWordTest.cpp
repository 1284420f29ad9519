// The first word on each mechanic in the real level scene: the first level of
// the shipped list that brings a mechanic says its line once per
// installation (a second play does not; a line on the joker or the bomb
// waits for such a tile to come in), the keyboard alone dismisses it
// without pausing, it comes after the tutorial of the start of play and
// holds the clock, the first level of a new installation runs no clock, and
// the box stands clear of what its line speaks of in windows of every shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/i18n/Localization.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/ui/Canvas.h"
#include "game/component/game/ClearSpot.h"
#include "game/component/game/FirstWord.h"
#include "game/component/game/Tutorial.h"
#include "game/managers/DataManager.h"
#include "game/managers/TutorialManager.h"
#include "game/scenes/LevelScene.h"
#include "tests/game/LevelSceneFixture.h"

namespace level_scene_test {
namespace {

using App::Component::Game::ClearSpot;
using App::Component::Game::FirstWord;
using Mechanic = FirstWord::Mechanic;

class WordRun : public LevelSceneRun {
  public:
    explicit WordRun(int width = 270, int height = 480) : LevelSceneRun(width, height) { ForgetFirstWords(); }

    void Play(const std::string& level) {
        HandIn(level);
        runner.LoadScene(App::Scenes::LevelScene::kName);
    }
    FirstWord* Word() const {
        for (auto& o : engine::Engine::Current().Objects())
            if (auto* w = o->GetComponent<FirstWord>(); w && !o->DestroyPending()) return w;
        return nullptr;
    }
    bool Shown() const { return Word() && Word()->IsShown(); }
    bool RunUntilShown(float seconds = 15) {
        return runner.RunUntil([this] { return Shown(); }, seconds);
    }
    std::string Line() const { return Word()->lineText->Rendered(); }
    static std::string Expected(Mechanic m) {
        return engine::Localization::Instance().Get(FirstWord::TextPath(m));
    }
    // The lines of this start of play, each dismissed with `key`.
    std::vector<Mechanic> ReadAll(engine::Key key = engine::Key::Enter) {
        std::vector<Mechanic> read;
        while (Shown() && read.size() < 20) {
            read.push_back(Word()->Showing());
            EXPECT_EQ(Line(), Expected(read.back()));
            runner.PressKey(key);
            runner.Frames(2);
        }
        return read;
    }
    bool SaidOnce(Mechanic m) { return runner.Store().GetInt(FirstWord::StoreKey(m)) == 1; }
    // Takes pairs until a line shows (false if none does in `pairs` of them).
    bool PlayUntilShown(int pairs = 40) {
        for (int i = 0; i < pairs; ++i) {
            if (!runner.RunUntil([this] { return Shown() || Playing(); }, 10)) return false;
            // A frame for a line that waits on this turn's tiles to come.
            runner.Frames(1);
            if (Shown()) return true;
            if (!Playing()) continue;
            TapPair();
        }
        return runner.RunUntil([this] { return Shown(); }, 3);
    }
    // The value of the tile a line on a tile speaks of.
    static std::string TileOf(Mechanic m) { return m == Mechanic::Joker ? "joker" : "bomb"; }
};

std::string ShippedLevelJson(const App::Entity::Level& level) {
    return level.ToJson();
}

bool Contains(const std::vector<Mechanic>& list, Mechanic m) {
    return std::find(list.begin(), list.end(), m) != list.end();
}

// For every mechanic with a line of its own (not one a tutorial explains):
// its first level, found in the shipped list, says it; a second play of the
// same level does not.
TEST(FirstWord, TheFirstLevelOfEachMechanicSaysItsLineOnce) {
    WordRun run;
    const auto& levels = App::Managers::DataManager::Instance().Levels();
    ASSERT_GE(levels.size(), 45u);
    for (const auto& word : FirstWord::Words()) {
        if (word.tutorialKey) continue;
        SCOPED_TRACE(word.name);
        const App::Entity::Level* first = nullptr;
        for (const auto& level : levels)
            if (FirstWord::Has(level, word.mechanic)) {
                first = &level;
                break;
            }
        ASSERT_NE(first, nullptr) << "no shipped level brings it";
        SCOPED_TRACE("level " + first->key);
        EXPECT_TRUE(Contains(FirstWord::NewAt(*first, levels), word.mechanic));
        // Levels after it do not bring it again.
        for (const auto& later : levels)
            if (later.Id() > first->Id()) {
                EXPECT_FALSE(Contains(FirstWord::NewAt(later, levels), word.mechanic)) << later.key;
            }

        run.Play(ShippedLevelJson(*first));
        if (word.mechanic == Mechanic::Joker || word.mechanic == Mechanic::Bomb) {
            // The first board holds no such tile: the line waits for one.
            ASSERT_TRUE(run.RunUntilPlaying(15)) << "no line on a tile that is not there";
            ASSERT_TRUE(run.SlotsOf(WordRun::TileOf(word.mechanic)).empty());
            ASSERT_TRUE(run.PlayUntilShown());
            EXPECT_FALSE(run.SlotsOf(WordRun::TileOf(word.mechanic)).empty())
                << "it speaks with its tile in sight";
        } else {
            ASSERT_TRUE(run.RunUntilShown());
        }
        const float clock = run.runner.engine().GameTime();
        run.runner.Seconds(2);
        EXPECT_EQ(run.runner.engine().GameTime(), clock) << "the clock stands still";
        EXPECT_EQ(run.Manager()->GetStatus(), Status::Tutorial);
        const auto read = run.ReadAll();
        EXPECT_TRUE(Contains(read, word.mechanic));
        EXPECT_TRUE(run.SaidOnce(word.mechanic));
        ASSERT_TRUE(run.RunUntilPlaying(3));
        EXPECT_FALSE(run.runner.engine().ClockHeld());

        run.Play(ShippedLevelJson(*first));
        ASSERT_TRUE(run.RunUntilPlaying(15));
        run.runner.Seconds(1);
        EXPECT_FALSE(run.Shown()) << "said once per installation";
    }
}

// Enter, Space and Escape each dismiss a line, as a tap does; Escape does
// not also open the pause window; a level bringing two mechanics says both.
TEST(FirstWord, TheKeyboardAloneDismissesEachLine) {
    for (engine::Key key : {engine::Key::Enter, engine::Key::Space, engine::Key::Escape}) {
        SCOPED_TRACE(static_cast<int>(key));
        WordRun run;
        // Numbered 1, so that no level comes before it: everything it has is new.
        run.Play(LevelJson(4, 4, 4, {{"turn", 5}}));
        ASSERT_TRUE(run.RunUntilShown());
        EXPECT_EQ(run.ReadAll(key), (std::vector<Mechanic>{Mechanic::Turns, Mechanic::Tiles4}));
        EXPECT_FALSE(run.Shown());
        ASSERT_TRUE(run.RunUntilPlaying(2));
        run.runner.Seconds(0.5f);
        EXPECT_EQ(run.Find("PauseWindow")->LocalScale().x, 0.0f) << "the press only dismissed";
    }
    // And a tap on the backdrop.
    WordRun run;
    run.Play(LevelJson(4, 4, 3, {{"turn", 5}}));
    ASSERT_TRUE(run.RunUntilShown());
    run.runner.Tap(run.Word()->box.Get());
    EXPECT_FALSE(run.Shown());
}

// A new installation's first level: a turn level, so no clock runs while the
// player learns the pair; the search tutorial first, then the lines on the
// turns and the multiplier it brings (the multiplier's tutorial cannot show
// at this start); the time tutorial waits for the first level with a clock.
TEST(FirstWord, TheFirstLevelRunsNoClockAndSpeaksAfterTheSearchTutorial) {
    WordRun run;
    run.ForgetTutorials();
    const auto& levels = App::Managers::DataManager::Instance().Levels();
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels[0].type, App::Entity::Level::Turn);
    EXPECT_GT(levels[0].turn, 0);
    run.Play(ShippedLevelJson(levels[0]));
    // The tutorial manager of the scene now loaded.
    auto tutorialShown = [] {
        auto* manager = App::Managers::TutorialManager::instance.Get();
        return manager && manager->tutorial && manager->tutorial->IsShown();
    };
    ASSERT_TRUE(run.runner.RunUntil(tutorialShown, 15));
    auto* tutorials = App::Managers::TutorialManager::instance.Get();
    EXPECT_FALSE(run.Shown()) << "the tutorial first";
    EXPECT_EQ(run.Manager()->timer.Get(), nullptr) << "no countdown on the first level";
    for (int step = 1; step <= 2; ++step) {
        const auto pair = engine::SceneObject::FindAllWithTag("TilePair");
        ASSERT_EQ(pair.size(), 2u);
        run.runner.Tap(pair[static_cast<size_t>(step - 1)]);
        EXPECT_FALSE(run.Shown());
    }
    run.runner.Tap(tutorials->tutorial->Object());
    ASSERT_TRUE(run.RunUntilShown(3));
    EXPECT_EQ(run.ReadAll(), (std::vector<Mechanic>{Mechanic::Turns, Mechanic::Multiplier}));
    EXPECT_FALSE(run.runner.Store().HasKey(App::Managers::TutorialManager::TimeKey));
    ASSERT_TRUE(run.RunUntilPlaying(3));

    // The first time level: its tutorial explains the countdown, so no line does.
    const App::Entity::Level* timed = nullptr;
    for (const auto& level : levels)
        if (level.type == App::Entity::Level::Time) {
            timed = &level;
            break;
        }
    ASSERT_NE(timed, nullptr);
    run.Play(ShippedLevelJson(*timed));
    ASSERT_TRUE(run.runner.RunUntil(tutorialShown, 15));
    EXPECT_EQ(App::Managers::TutorialManager::instance->Type(), App::Managers::TutorialType::Time);
    run.runner.PressKey(engine::Key::Enter);
    ASSERT_TRUE(run.RunUntilPlaying(3));
    run.runner.Seconds(1);
    EXPECT_FALSE(run.Shown());
    EXPECT_FALSE(run.SaidOnce(Mechanic::Countdown));
}

// In upright and landscape windows, the box of every line stands clear of
// what it speaks of, on the screen.
TEST(FirstWord, TheBoxStandsClearOfWhatItSpeaksOf) {
    struct Shape {
        int width, height;
    };
    const Shape shapes[] = {{540, 960}, {400, 800}, {960, 540}, {1280, 720}};
    // Two levels numbered 1 (no level comes before them), bringing between
    // them every mechanic with a line of its own.
    std::vector<int> gaps(30, 1);
    gaps[7] = 0;
    gaps[22] = -1;
    const std::string levels[] = {
        LevelJson(5, 6, 4,
                  {{"turn", 30},
                   {"field", gaps},
                   {"chanceJoker", 500},
                   {"chanceTurn", 20},
                   {"booster", 1},
                   {"chanceHelp", 20}}),
        LevelJson(4, 4, 5, {{"type", 1}, {"time", 40}, {"turn", 0}, {"chanceTime", 20}, {"chanceBomb", 500}}),
    };
    // The line on a tile each level brings: a board holds one such tile at a time.
    const Mechanic onATile[] = {Mechanic::Joker, Mechanic::Bomb};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        WordRun run(shape.width, shape.height);
        std::vector<Mechanic> said;
        for (size_t l = 0; l < std::size(levels); ++l) {
            const std::string& level = levels[l];
            run.Play(level);
            ASSERT_TRUE(run.RunUntilShown());
            // The lines on a tile come with their tiles, after pairs taken.
            for (int rounds = 0; rounds < 3 && run.Shown(); ++rounds) {
                while (run.Shown()) {
                    FirstWord* word = run.Word();
                    const Mechanic m = word->Showing();
                    SCOPED_TRACE(FirstWord::WordOf(m).name);
                    said.push_back(m);
                    engine::SceneObject* subject = nullptr;
                    switch (FirstWord::WordOf(m).subject) {
                        case FirstWord::Subject::Board:
                            subject = word->board.Get();
                            break;
                        case FirstWord::Subject::TurnPlate:
                            subject = word->turnPlate.Get();
                            break;
                        case FirstWord::Subject::TimePlate:
                            subject = word->timePlate.Get();
                            break;
                        case FirstWord::Subject::Multiplier:
                            subject = word->bonus.Get();
                            break;
                        case FirstWord::Subject::Boosters:
                            subject = word->boosters.Get();
                            break;
                    }
                    ASSERT_NE(subject, nullptr);
                    const engine::Rect box = run.ScreenRect(word->box.Get());
                    const engine::Rect what = run.ScreenRect(subject);
                    EXPECT_FALSE(ClearSpot::Overlap(box, what));
                    // Inside the window.
                    EXPECT_GE(box.x, 0);
                    EXPECT_GE(box.y, 0);
                    EXPECT_LE(box.x + box.w, static_cast<float>(shape.width) + 0.5f);
                    EXPECT_LE(box.y + box.h, static_cast<float>(shape.height) + 0.5f);
                    // Its hint to go on is in the box.
                    const engine::Rect hint = run.ScreenRect(run.FindUnder("FirstWordBox", "Continue"));
                    EXPECT_GE(hint.y, box.y);
                    EXPECT_LE(hint.y + hint.h, box.y + box.h + 0.5f);
                    run.runner.PressKey(engine::Key::Space);
                    run.runner.Frames(2);
                }
                ASSERT_TRUE(run.RunUntilPlaying(3));
                if (Contains(said, onATile[l])) break;
                ASSERT_TRUE(run.PlayUntilShown());
            }
        }
        for (const auto& word : FirstWord::Words())
            if (!word.tutorialKey) {
                EXPECT_TRUE(Contains(said, word.mechanic)) << word.name;
            }
    }
}

}  // namespace
}  // namespace level_scene_test
