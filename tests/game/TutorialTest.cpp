// The tutorials in the real level scene, played through the pointer on a new
// installation: the search tutorial's three steps over the held clock, where
// the text box stands, what is lifted above the dimming and put back, the
// order of the start-of-play tutorials and that each shows once, the wrong
// pick, a tutorial that waits for a pop-up, Escape; and the overlay on its
// own, without a backdrop.
#include <gtest/gtest.h>

#include <algorithm>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/i18n/Localization.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/component/booster/Booster.h"
#include "game/component/booster/Boosters.h"
#include "game/component/common/Fader.h"
#include "game/component/game/BonusSlider.h"
#include "game/component/game/GameTime.h"
#include "game/component/game/Tutorial.h"
#include "game/managers/DataManager.h"
#include "game/managers/TutorialManager.h"
#include "game/scenes/LevelScene.h"
#include "tests/game/LevelSceneFixture.h"

namespace level_scene_test {
namespace {

using App::Component::Game::Tutorial;
using App::Managers::TutorialManager;
using App::Managers::TutorialType;

// Drives one level scene from loading to play and reads the tutorial's state back for the tests.
// Play loads the level, RunUntilShowing advances the runner until the overlay is up, and the
// remaining helpers look at the overlay, the tiles, the stored flags and the analytics events.
// Engine and store belong to the run, so flags and event counts carry over from one Play to the
// next within a test.
class TutorialRun : public LevelSceneRun {
  public:
    explicit TutorialRun(int width = 270, int height = 480) : LevelSceneRun(width, height) {
        // Clearing the flags here makes every tutorial due. A test that wants a later one first
        // sets the earlier flags back to 1 before it calls Play.
        ForgetTutorials();
    }

    void Play(const std::string& level) {
        HandIn(level);
        runner.LoadScene(App::Scenes::LevelScene::kName);
    }
    TutorialManager* Tutorials() const { return TutorialManager::instance.Get(); }
    // The manager may not exist yet while the scene is loading, so this yields null instead of
    // dereferencing it. RunUntilShowing relies on that, because it polls from the moment LoadScene
    // is called.
    Tutorial* Overlay() const { return Tutorials() ? Tutorials()->tutorial.Get() : nullptr; }
    bool Showing() const { return Overlay() && Overlay()->IsShown(); }
    bool RunUntilShowing(float seconds = 15) {
        return runner.RunUntil([this] { return Showing(); }, seconds);
    }
    // Unlike Showing, this and BoxPosition do not check for a missing overlay, so call them only
    // after one has been found.
    std::string Text() const { return Overlay()->tutorialText->Rendered(); }
    // Looks the text up in the same localization table, so the expectations hold whatever the
    // wording or the current language is.
    static std::string Expected(const std::string& key) {
        return engine::Localization::Instance().Get("Localization/tutorial." + key);
    }
    engine::Vec3 BoxPosition() const { return Overlay()->Object()->LocalPosition(); }

    std::vector<engine::SceneObject*> PairTiles() const {
        return engine::SceneObject::FindAllWithTag("TilePair");
    }
    // The layer tells whether a tile is lifted: "Top" stands above the dimming, "Tiles" is its
    // normal place.
    static std::string Layer(const engine::SceneObject* tile) {
        return tile->GetComponent<engine::SpriteRenderer>()->sortingLayer;
    }
    // A tile's rectangle in window pixels.
    engine::Rect TileRect(const engine::SceneObject* tile) const {
        // A tile is taken as a square of one world unit around its position, so two opposite
        // corners half a unit away are projected. The minimum and the absolute difference give a
        // proper rectangle whichever way the screen's y axis runs.
        auto* camera = engine::Camera::Main();
        const engine::Vec3 c = tile->Position();
        const engine::Vec3 a = camera->WorldToScreenPoint({c.x - 0.5f, c.y - 0.5f, 0});
        const engine::Vec3 b = camera->WorldToScreenPoint({c.x + 0.5f, c.y + 0.5f, 0});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        // The comparisons are strict, so rectangles that merely touch do not overlap: with x 0 and
        // width 10 against x 10, the test 10 < 10 fails.
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
    // Counts the steps reported for one tutorial type since the engine started. An event without a
    // type falls back to the empty string and so matches no named type.
    int Steps(const std::string& type) {
        int n = 0;
        for (auto& e : runner.engine().Get<engine::Analytics>().Events())
            if (e.name == "tutorial_step" && e.params.value("tutorial_type", "") == type) ++n;
        return n;
    }
    bool ContinueHint() const {
        // The backdrop and its label are both optional, and a missing one counts as no hint. Only
        // the label's own active flag is read, not that of its parents.
        auto* backdrop = Overlay()->fader.Get();
        return backdrop && backdrop->continueText && backdrop->continueText->ActiveSelf();
    }
    // Only the integer 1 counts as seen.
    bool Seen(const char* key) { return runner.Store().GetInt(key) == 1; }
};

TEST(Tutorial, TheFirstLevelExplainsThePairInThreeStepsWhileTheClockStandsStill) {
    TutorialRun run;
    run.Play(LevelJson(4, 4, 3, {{"turn", 5}}));
    ASSERT_TRUE(run.RunUntilShowing());
    auto& engine = run.runner.engine();
    EXPECT_EQ(run.Tutorials()->Type(), TutorialType::Search);
    EXPECT_EQ(run.Text(), run.Expected("select.step1"));
    EXPECT_EQ(run.Manager()->GetStatus(), Status::Tutorial);
    EXPECT_FALSE(run.ContinueHint());
    const float clock = engine.GameTime();
    run.runner.Seconds(3);
    // Exact equality is meant: a held clock adds nothing at all, so no tolerance is needed.
    EXPECT_EQ(engine.GameTime(), clock) << "the game clock stands still";

    auto pair = run.PairTiles();
    // The order matters below: the first tile found is the one lifted in step 1, the second the
    // one lifted in step 2.
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(TutorialRun::Layer(pair[0]), "Top");
    EXPECT_EQ(TutorialRun::Layer(pair[1]), "Tiles");
    // The dimmed tiles cannot be tapped: the backdrop takes the tap, and it
    // does not end this step.
    run.runner.Tap(run.TileObject(run.WrongPick()[0]));
    // This tap lands on the text box itself, which must not end the step either.
    run.runner.Tap(run.Overlay()->Object());
    EXPECT_EQ(run.Tutorials()->Step(), 1);
    // Nothing is selected, which shows that the tap on the dimmed tile never reached the board.
    EXPECT_EQ(run.Board()->SelectedTile(), nullptr);

    run.runner.Tap(pair[0]);
    EXPECT_EQ(run.Tutorials()->Step(), 2);
    EXPECT_EQ(run.Text(), run.Expected("select.step2"));
    EXPECT_EQ(TutorialRun::Layer(pair[0]), "Tiles");
    EXPECT_EQ(TutorialRun::Layer(pair[1]), "Top");
    // The flag is still unset after the first tap and appears with step 3, so a player who leaves
    // halfway gets the tutorial again.
    EXPECT_FALSE(run.Seen("tutorial_search"));

    run.runner.Tap(pair[1]);
    EXPECT_EQ(run.Tutorials()->Step(), 3);
    EXPECT_EQ(run.Text(), run.Expected("select.step3"));
    EXPECT_EQ(run.BoxPosition().y, 0);
    EXPECT_TRUE(run.ContinueHint());
    EXPECT_TRUE(run.Seen("tutorial_search"));
    // Two seconds leave room for the pair to resolve, so the checks that follow would notice if it
    // did so under the overlay.
    run.runner.Seconds(2);
    EXPECT_EQ(run.Manager()->GetStatus(), Status::Tutorial) << "the pair found does not end the tutorial";
    EXPECT_EQ(run.PairTiles().size(), 2u) << "nor do new tiles come under it";

    // The same tap on the box that did nothing in step 1 ends step 3, where the continue hint is
    // showing.
    run.runner.Tap(run.Overlay()->Object());
    EXPECT_FALSE(run.Showing());
    EXPECT_EQ(run.Tutorials()->Type(), TutorialType::None);
    EXPECT_EQ(run.Steps("Search"), 3);
    // The pair resolves now, and play goes on.
    EXPECT_EQ(run.Manager()->GetStatus(), Status::Pause);
    ASSERT_TRUE(run.RunUntilPlaying(3));
    // The score is read only after play has resumed, because the pair is not resolved until the
    // overlay has closed.
    EXPECT_EQ(run.Manager()->score, 30);
    EXPECT_FALSE(engine.ClockHeld());

    // Seen once: the next level starts without it.
    run.Play(LevelJson(4, 4, 3, {{"turn", 5}}));
    ASSERT_TRUE(run.RunUntilPlaying(15));
    // The extra second catches a tutorial that would appear a little after play has begun.
    run.runner.Seconds(1);
    EXPECT_FALSE(run.Showing());
}

TEST(Tutorial, TheTextBoxStandsClearOfTheTileItExplains) {
    struct Case {
        const char* name;
        int columns, rows, first, second;
        int side;  // the box at the top (+1), at the bottom (-1), or either (0)
    };
    // Tile numbers start at 1 and run down the columns. On 4 by 5, tiles 1 and 6 are the top tiles
    // of the first two columns, and 5 and 10 the bottom ones; on 3 by 3, tiles 2 and 5 both lie in
    // the middle row.
    const Case cases[] = {
        {"a pair in the upper half", 4, 5, 1, 6, -1},
        {"a pair in the lower half", 4, 5, 5, 10, +1},
        {"large tiles in the middle row", 3, 3, 2, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a run of its own, since finishing step 2 stores the search tutorial as
        // seen.
        TutorialRun run;
        run.Play(LevelJson(c.columns, c.rows, 3, {{"pair", {c.first, c.second}}}));
        ASSERT_TRUE(run.RunUntilShowing());
        for (int step = 1; step <= 2; ++step) {
            SCOPED_TRACE(step);
            // The level counts tiles from 1 and TileObject from 0, hence the subtraction: tile 6
            // is index 5.
            engine::SceneObject* tile = run.TileObject((step == 1 ? c.first : c.second) - 1);
            ASSERT_EQ(TutorialRun::Layer(tile), "Top");
            if (c.side != 0) {
                // Against the screen's edge away from the pair: over the score or
                // the booster row, at most over the edge of a tile of the board.
                EXPECT_GT(run.BoxPosition().y * static_cast<float>(c.side), 350.0f);
                run.runner.Seconds(0.6f);  // grown in
                const engine::Rect box = run.ScreenRect(run.Overlay()->Object());
                for (size_t i = 0; i < run.Board()->Tiles().size(); ++i) {
                    const engine::Rect t = run.TileRect(run.TileObject(static_cast<int>(i)));
                    // Each overlap is clamped at zero before the two are multiplied. Without that,
                    // a tile apart from the box in both directions would give two negative lengths
                    // and a positive area.
                    const float w = std::max(0.0f, std::min(box.x + box.w, t.x + t.w) - std::max(box.x, t.x));
                    const float h = std::max(0.0f, std::min(box.y + box.h, t.y + t.h) - std::max(box.y, t.y));
                    // Up to a fifth of a tile may be covered: for a tile of 60 by 60 pixels that
                    // is 720 of its 3600.
                    EXPECT_LE(w * h, 0.2f * t.w * t.h) << "tile " << i;
                }
            }
            // The explained tile gets no such allowance, and this also holds for the case that
            // leaves the side open.
            EXPECT_FALSE(TutorialRun::Overlap(run.ScreenRect(run.Overlay()->Object()), run.TileRect(tile)));
            // Tapping the lifted tile moves the tutorial on, so the next pass finds the second
            // tile of the pair lifted.
            run.runner.Tap(tile);
        }
    }
}

// In a landscape window the board stands on the left and the panels in a
// column on the right: the box stands in that column, between the panels,
// clear of the whole board, in each step of the search.
TEST(Tutorial, InALandscapeWindowTheTextBoxStandsBesideTheBoard) {
    TutorialRun run(640, 360);
    // The multiplier starts at 2 because a start value of 0 would switch it off for the level.
    run.Play(LevelJson(4, 5, 3, {{"pair", {1, 6}}, {"hasBonus", true}, {"bonusStartValue", 2}}));
    ASSERT_TRUE(run.RunUntilShowing());
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        run.runner.Seconds(0.6f);  // grown in
        const engine::Rect box = run.ScreenRect(run.Overlay()->Object());
        for (size_t i = 0; i < run.Board()->Tiles().size(); ++i)
            EXPECT_FALSE(TutorialRun::Overlap(box, run.TileRect(run.TileObject(static_cast<int>(i))))) << i;
        for (const char* panel : {"Top", "Bonus", "Boosters"}) {
            // A panel that the scene does not have is passed over, so the check covers those that
            // are found.
            if (engine::SceneObject* o = run.Find(panel)) {
                EXPECT_FALSE(TutorialRun::Overlap(box, run.ScreenRect(o))) << panel;
            }
        }
        // The box has to begin at or beyond the right edge of the board's area, which is its x
        // plus its width.
        EXPECT_GE(box.x, run.ScreenRect(run.Find("BoardRoom")).x + run.ScreenRect(run.Find("BoardRoom")).w);
        // Indices 0 and 5 are the level's tiles 1 and 6. Step 3 asks for no tile, so the loop ends
        // without a tap.
        if (step < 3) run.runner.Tap(run.TileObject(step == 1 ? 0 : 5));
    }
}

TEST(Tutorial, ATimedLevelExplainsItsTimerAloneAndTheMultiplierWaitsForTheNextStart) {
    TutorialRun run;
    // With the search marked as seen, the timer is the first tutorial still due on this level.
    run.runner.Store().SetInt("tutorial_search", 1);
    const std::string level = LevelJson(3, 3, 3,
                                        {{"type", 1},
                                         {"time", 60},
                                         {"turn", 0},
                                         {"hasBonus", true},
                                         {"bonusStartValue", 2},
                                         {"bonusHoldTime", 3},
                                         {"bonusDownTime", 3}});
    run.Play(level);
    ASSERT_TRUE(run.RunUntilShowing());
    EXPECT_EQ(run.Tutorials()->Type(), TutorialType::Time);
    EXPECT_EQ(run.Text(), run.Expected("type.time"));
    EXPECT_TRUE(run.Seen("tutorial_time")) << "stored as it starts";
    // The multiplier is on in this level too, but one start shows one tutorial. Its flag must stay
    // unset, or it would never get its turn.
    EXPECT_FALSE(run.Seen("tutorial_bonus"));
    EXPECT_TRUE(run.ContinueHint());

    // The timer is lifted above the dimming where it stood, and does not run.
    engine::SceneObject* plate = run.Tutorials()->timer.Get();
    ASSERT_NE(plate, nullptr);
    // Lifting works by moving the object under the modal layer, so the parent shows whether it is
    // lifted.
    EXPECT_EQ(plate->Parent(), run.Tutorials()->modal.Get());
    // This is the game manager's running timer, whose text shows the time left; the plate above is
    // the object that the tutorial manager lifts.
    auto* time = run.Manager()->timer.Get();
    const std::string left = time->Object()->GetComponent<engine::Text>()->GetText();
    run.runner.Seconds(5);
    EXPECT_EQ(time->Object()->GetComponent<engine::Text>()->GetText(), left);
    // Taken while the plate is lifted, to be compared with its place after it has gone back to its
    // panel.
    const engine::Rect lifted = run.ScreenRect(plate);

    // Escape ends it like a tap, and does not also open the pause window.
    run.runner.PressEscape();
    EXPECT_FALSE(run.Showing());
    EXPECT_EQ(plate->Parent(), run.Find("Top"));
    const engine::Rect back = run.ScreenRect(plate);
    // Half a pixel is allowed for rounding when the plate changes parents.
    EXPECT_NEAR(back.x, lifted.x, 0.5f);
    EXPECT_NEAR(back.y, lifted.y, 0.5f);
    EXPECT_NEAR(back.w, lifted.w, 0.5f);
    // Gives a pause window time to grow if Escape had opened one; a scale of 0 then means it
    // stayed closed.
    run.runner.Seconds(0.5f);
    EXPECT_EQ(run.Find("PauseWindow")->LocalScale().x, 0.0f);
    EXPECT_EQ(run.Manager()->GetStatus(), Status::Start);
    run.runner.Seconds(2);
    EXPECT_NE(time->Object()->GetComponent<engine::Text>()->GetText(), left) << "the clock runs again";

    // The multiplier's turn comes at the next start.
    run.Play(level);
    ASSERT_TRUE(run.RunUntilShowing());
    EXPECT_EQ(run.Tutorials()->Type(), TutorialType::Bonus);
    EXPECT_EQ(run.Tutorials()->bonus->Parent(), run.Tutorials()->modal.Get());
    // Still 1 after the second start: the timer was not explained again.
    EXPECT_EQ(run.Steps("Time"), 1);
    EXPECT_EQ(run.Steps("Bonus"), 1);
}

// A multiplier that starts at 0 is switched off for the level: the
// multiplier has not appeared yet, so its tutorial waits for a level where it does.
// A multiplier that starts at 1 keeps its panel faded out until the first
// pair; while its tutorial explains it, the player sees it, at the value it
// starts from, and afterwards it fades out again until a pair lifts it.
TEST(Tutorial, TheMultiplierIsOnScreenWhileItIsExplained) {
    TutorialRun run;
    run.runner.Store().SetInt("tutorial_search", 1);
    run.Play(LevelJson(3, 3, 3,
                       {{"turn", 10},
                        {"hasBonus", true},
                        {"bonusStartValue", 1},
                        {"bonusHoldTime", 3},
                        {"bonusDownTime", 3}}));
    ASSERT_TRUE(run.RunUntilShowing());
    ASSERT_EQ(run.Tutorials()->Type(), TutorialType::Bonus);
    engine::SceneObject* panel = run.Tutorials()->bonus.Get();
    ASSERT_NE(panel, nullptr);
    auto* group = panel->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    run.runner.Seconds(1);
    EXPECT_EQ(group->alpha, 1.0f) << "the bar being explained is on screen";
    auto* slider = panel->GetComponent<App::Component::Game::BonusSlider>();
    EXPECT_EQ(slider->text->GetText(), "1.0");

    run.runner.Tap(run.Overlay()->Object());
    EXPECT_FALSE(run.Showing());
    run.runner.Seconds(0.5f);
    EXPECT_EQ(group->alpha, 0.0f) << "a multiplier of 1 is not shown in play";
}

// With the keyboard alone: the focus stops only on what a key can press
// (the lifted tile, never the backdrop around it), Enter presses it, and
// where a tap continues Enter and Space continue.
TEST(Tutorial, TheKeyboardAloneGoesThroughEveryStep) {
    TutorialRun run;
    auto& nav = run.runner.engine().Get<engine::FocusNavigator>();
    run.Play(LevelJson(4, 4, 3, {{"turn", 5}}));
    ASSERT_TRUE(run.RunUntilShowing());
    const auto pair = run.PairTiles();
    ASSERT_EQ(pair.size(), 2u);
    for (int step = 1; step <= 2; ++step) {
        engine::SceneObject* lifted = pair[static_cast<size_t>(step - 1)];
        for (int tab = 0; tab < 4; ++tab) {
            run.runner.PressKey(engine::Key::Tab);
            EXPECT_EQ(nav.Focused(), lifted) << "step " << step << ", Tab " << tab;
            EXPECT_TRUE(nav.FocusRect().has_value()) << "its ring shows";
        }
        run.runner.PressKey(engine::Key::Enter);
        run.runner.Frames(2);
        EXPECT_EQ(run.Tutorials()->Step(), step + 1);
    }
    EXPECT_TRUE(run.ContinueHint());
    run.runner.PressKey(engine::Key::Enter);
    EXPECT_FALSE(run.Showing()) << "Enter continues where a tap does";
    ASSERT_TRUE(run.RunUntilPlaying(3));

    // A single-step tutorial, by Space, with the focus not yet shown.
    run.Play(LevelJson(3, 3, 3, {{"turn", 10}, {"hasBonus", true}, {"bonusStartValue", 2}}));
    ASSERT_TRUE(run.RunUntilShowing());
    EXPECT_EQ(run.Tutorials()->Type(), TutorialType::Bonus);
    run.runner.PressKey(engine::Key::Space);
    EXPECT_FALSE(run.Showing());
}

// A multiplier that starts at 0 is switched off for the level: the
// multiplier has not appeared yet, so its tutorial waits for a level where it does.
TEST(Tutorial, ASwitchedOffMultiplierIsNotExplained) {
    TutorialRun run;
    run.runner.Store().SetInt("tutorial_search", 1);
    run.Play(LevelJson(3, 3, 3,
                       {{"turn", 10},
                        {"hasBonus", true},
                        {"bonusStartValue", 0},
                        {"bonusHoldTime", 3},
                        {"bonusDownTime", 3}}));
    ASSERT_TRUE(run.RunUntilPlaying(15));
    run.runner.Seconds(1);
    EXPECT_FALSE(run.Showing());
    // The flag must not be stored for a tutorial that was not shown, or the player would miss it
    // on a later level.
    EXPECT_FALSE(run.Seen("tutorial_bonus"));
}

TEST(Tutorial, AfterTheFreezeTutorialTheHelpButtonIsExplained) {
    TutorialRun run;
    run.runner.Store().SetInt("tutorial_search", 1);
    // Search and freeze are marked as seen, so of the tutorials this level could start, help comes
    // next.
    run.runner.Store().SetInt("tutorial_freeze", 1);
    run.Play(LevelJson(3, 3, 3, {{"turn", 10}, {"booster", 3}}));  // help and freeze
    ASSERT_TRUE(run.RunUntilShowing());
    EXPECT_EQ(run.Tutorials()->Type(), TutorialType::Help);
    EXPECT_EQ(run.Text(), run.Expected("booster.help"));
    engine::SceneObject* button = engine::SceneObject::FindWithTag("HelpBooster");
    ASSERT_NE(button, nullptr);
    const engine::Rect lifted = run.ScreenRect(button);
    EXPECT_EQ(button->Parent(), run.Tutorials()->modal.Get());
    EXPECT_TRUE(run.Seen("tutorial_help"));
    // Only the tutorial being shown is stored; the x2 booster's stays due.
    EXPECT_FALSE(run.Seen("tutorial_x2"));
    // A tap on the lifted button reaches the backdrop: it ends the step and
    // uses no booster.
    const int stock = App::Managers::DataManager::Instance().GetUserBooster("help").count;
    run.runner.Tap(button);
    EXPECT_FALSE(run.Showing());
    EXPECT_EQ(App::Managers::DataManager::Instance().GetUserBooster("help").count, stock);
    // Back on the panel, in its place among the buttons and on screen.
    auto* panel = run.Manager()->boosters.Get();
    EXPECT_EQ(button->Parent(), panel->Object());
    std::vector<engine::SceneObject*> order;
    // The children are filtered by their Booster component, so other objects on the panel do not
    // disturb the comparison with the panel's own list of buttons.
    for (auto* child : panel->Object()->Children())
        if (child->GetComponent<App::Component::Game::Booster>()) order.push_back(child);
    // The sizes are asserted first because the loop below indexes both lists with one counter.
    ASSERT_EQ(order.size(), panel->Buttons().size());
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], panel->Buttons()[i].Get());
    const engine::Rect back = run.ScreenRect(button);
    EXPECT_NEAR(back.x, lifted.x, 0.5f);
    EXPECT_NEAR(back.y, lifted.y, 0.5f);
}

TEST(Tutorial, AWrongPickIsExplainedOnceAndNeverForAJoker) {
    TutorialRun run;
    run.runner.Store().SetInt("tutorial_search", 1);
    // Every fill brings a joker.
    run.Play(LevelJson(4, 4, 3, {{"turn", 10}, {"chanceJoker", 1000}}));
    ASSERT_TRUE(run.RunUntilPlaying(15));
    const auto jokers = run.SlotsOf("joker");
    ASSERT_EQ(jokers.size(), 1u);
    // The joker is tapped twice, and neither tap may count as a wrong pick.
    run.runner.Tap(run.TileObject(jokers[0]));
    run.runner.Tap(run.TileObject(jokers[0]));
    EXPECT_FALSE(run.Showing());

    const auto wrong = run.WrongPick();
    ASSERT_EQ(wrong.size(), 2u);
    engine::SceneObject* picked = run.TileObject(wrong[0]);
    // A single tap is enough: the first wrong tile already brings up the tutorial, before a second
    // one is chosen.
    run.runner.Tap(picked);
    ASSERT_TRUE(run.Showing());
    EXPECT_EQ(run.Tutorials()->Type(), TutorialType::Fail);
    EXPECT_EQ(run.Text(), run.Expected("select.fail"));
    EXPECT_EQ(TutorialRun::Layer(picked), "Top");
    EXPECT_FALSE(run.Overlap(run.ScreenRect(run.Overlay()->Object()), run.TileRect(picked)));
    EXPECT_FALSE(run.ContinueHint());
    // Only the lifted tile can be tapped; the backdrop does not end the step.
    run.runner.Tap(run.TileObject(wrong[1]));
    EXPECT_TRUE(run.Showing());
    // This flag is stored when the step ends, unlike the timer's, which is stored as it starts.
    EXPECT_FALSE(run.Seen("tutorial_fail"));
    run.runner.Tap(picked);
    EXPECT_FALSE(run.Showing());
    EXPECT_EQ(TutorialRun::Layer(picked), "Tiles");
    EXPECT_TRUE(run.Seen("tutorial_fail"));
    EXPECT_EQ(run.Manager()->GetStatus(), Status::Start);

    // Never again.
    run.runner.Tap(run.TileObject(wrong[1]));
    EXPECT_FALSE(run.Showing());
    EXPECT_EQ(run.Steps("Fail"), 1);
}

TEST(Tutorial, APopUpOpenAtTheStartOfPlayKeepsTheTutorialWaiting) {
    TutorialRun run;
    // Makes the handler click the pause button once even if the event fires again. It is declared
    // before the subscription that captures it, so it outlives the handler.
    bool paused = false;
    // The pause window opens as the tiles have appeared, just before play begins.
    engine::Subscription pauseAtShow = App::Component::Game::GameField::OnShowTiles.Subscribe([&] {
        if (paused) return;
        paused = true;
        run.Manager()->pauseButton->Click();
    });
    run.Play(LevelJson(4, 4, 3, {{"turn", 5}}));
    ASSERT_TRUE(run.runner.RunUntil([&] { return run.Manager()->GetStatus() == Status::Start; }, 15));
    run.runner.Seconds(1);
    EXPECT_FALSE(run.Showing()) << "not over the pause window";
    // The tutorial is put off, not dropped: it stays pending until the pop-up has gone.
    EXPECT_TRUE(run.Tutorials()->StartPending());
    run.runner.Tap(run.FindUnder("PauseWindow", "Continue"));
    ASSERT_TRUE(run.RunUntilShowing(2));
    EXPECT_EQ(run.Tutorials()->Type(), TutorialType::Search);
    // The window has shrunk to nothing by the time the tutorial shows, so the two never stand over
    // each other here.
    EXPECT_EQ(run.Find("PauseWindow")->LocalScale().x, 0.0f);
}

TEST(Tutorial, AStoredValueThatIsNotANumberCountsAsNotSeen) {
    TutorialRun run;
    // The key exists but holds text, so reading it as a number must not yield 1 and suppress the
    // tutorial.
    run.runner.Store().SetString("tutorial_search", "yes");
    run.Play(LevelJson(4, 4, 3, {{"turn", 5}}));
    ASSERT_TRUE(run.RunUntilShowing());
    EXPECT_EQ(run.Tutorials()->Type(), TutorialType::Search);
}

// Every tutorial in upright and landscape windows: the text box stands
// clear of what the step explains (the tile, or the element lifted above
// the dimming), the lifted element and the box stand clear of the "tap to
// continue" hint, and the search on a board with room to spare keeps off
// the score, the goal and the limit.
TEST(Tutorial, NoBoxOrLiftedElementCoversWhatItExplainsOrTheHintToGoOn) {
    struct Shape {
        int width, height;
    };
    const Shape shapes[] = {{540, 960}, {400, 800}, {960, 540}, {1280, 720}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        TutorialRun run(shape.width, shape.height);
        // The box, the hint (when it shows) and the lifted element, grown in.
        auto check = [&](const std::string& what, std::vector<engine::Rect> explained) {
            SCOPED_TRACE(what);
            run.runner.Seconds(0.6f);
            const engine::Rect box = run.ScreenRect(run.Overlay()->Object());
            for (const engine::Rect& r : explained) EXPECT_FALSE(TutorialRun::Overlap(box, r)) << "the box";
            EXPECT_GE(box.y, 0);
            EXPECT_LE(box.y + box.h, static_cast<float>(shape.height) + 0.5f);
            if (run.ContinueHint()) {
                const engine::Rect hint = run.ScreenRect(run.Overlay()->fader->continueText.Get());
                EXPECT_FALSE(TutorialRun::Overlap(hint, box)) << "the hint under the box";
                for (const engine::Rect& r : explained)
                    EXPECT_FALSE(TutorialRun::Overlap(hint, r)) << "the hint under what is lifted";
                EXPECT_GE(hint.y, 0);
                EXPECT_LE(hint.y + hint.h, static_cast<float>(shape.height) + 0.5f);
            }
        };

        // The search, on a first level's board, with room around it.
        run.Play(LevelJson(3, 3, 3, {{"turn", 10}, {"pair", {2, 6}}}));
        ASSERT_TRUE(run.RunUntilShowing());
        const auto pair = run.PairTiles();
        ASSERT_EQ(pair.size(), 2u);
        for (int step = 1; step <= 2; ++step) {
            check("search " + std::to_string(step), {run.TileRect(pair[0]), run.TileRect(pair[1])});
            const engine::Rect box = run.ScreenRect(run.Overlay()->Object());
            for (const char* part : {"Score", "Turns"}) {
                EXPECT_FALSE(TutorialRun::Overlap(box, run.ScreenRect(run.Find(part)))) << part;
            }
            run.runner.Tap(pair[static_cast<size_t>(step - 1)]);
        }
        ASSERT_EQ(run.Tutorials()->Step(), 3);
        check("search 3", {});
        run.runner.Tap(run.Overlay()->Object());
        ASSERT_TRUE(run.RunUntilPlaying(3));

        // A wrong pick.
        const auto wrong = run.WrongPick();
        ASSERT_EQ(wrong.size(), 2u);
        run.runner.Tap(run.TileObject(wrong[0]));
        ASSERT_TRUE(run.Showing());
        check("fail", {run.TileRect(run.TileObject(wrong[0]))});
        run.runner.Tap(run.TileObject(wrong[0]));

        // The start-of-play tutorials, one level each, what they lift.
        struct Single {
            const char* name;
            nlohmann::json level;
        };
        const Single singles[] = {
            {"time", {{"type", 1}, {"time", 60}, {"turn", 0}}},
            {"bonus", {{"turn", 10}, {"hasBonus", true}, {"bonusStartValue", 2}, {"bonusHoldTime", 3}}},
            {"freeze", {{"turn", 10}, {"hasBonus", true}, {"bonusStartValue", 2}, {"booster", 2}}},
            {"help", {{"turn", 10}, {"booster", 1}}},
            {"x2", {{"turn", 10}, {"booster", 4}}},
        };
        for (const Single& single : singles) {
            run.Play(LevelJson(4, 4, 3, single.level));
            ASSERT_TRUE(run.RunUntilShowing()) << single.name;
            engine::SceneObject* lifted = nullptr;
            for (auto* child : run.Tutorials()->modal->Children()) lifted = child;
            ASSERT_NE(lifted, nullptr) << single.name;
            check(single.name, {run.ScreenRect(lifted)});
            run.runner.PressKey(engine::Key::Enter);
            ASSERT_FALSE(run.Showing()) << single.name;
        }
    }
}

// The overlay alone, as a scene without a backdrop or a game manager has it.
class OverlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fixed screen size makes the tap position in TapBox meaningful: 540, 960 is the centre
        // of 1080 by 1920.
        engine.Get<engine::UiSystem>().screenSizeOverride = engine::Vec2{1080, 1920};
        auto* canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* box = engine::SceneObject::Create("box", canvas);
        box->EnsureRect().sizeDelta = {900, 300};
        box->AddComponent<engine::Image>();
        box->AddComponent<engine::Text>();
        auto* text = box->AddComponent<engine::LocalizedText>();
        // The object is inactive while Tutorial is added, so its text is already set when the
        // component first wakes.
        box->SetActive(false);
        overlay = box->AddComponent<Tutorial>();
        overlay->tutorialText = text;
        box->SetActive(true);  // wakes, and hides itself
        owner = engine::SceneObject::Create("owner")->AddComponent<App::Managers::TutorialManager>();
    }
    void Show(TutorialType type, int step) {
        // The coroutine runs on the owner, whose object stays active, while the box itself is
        // inactive until the coroutine shows it.
        owner->StartCoroutine(overlay->StartTutorial(type, step));
        // One frame lets the overlay come up before the test looks at it.
        engine.Step(0.05f);
    }
    void TapBox() {
        engine.Get<engine::Input>().Tap({540, 960});
        engine.Step(0.05f);
    }

    // With the virtual clock, time moves only through Step, so the tests do not depend on the
    // speed of the machine.
    engine::Engine engine{engine::EngineOptions{.virtualClock = true, .headless = true}};
    Tutorial* overlay = nullptr;
    App::Managers::TutorialManager* owner = nullptr;
};

TEST_F(OverlayTest, WithoutABackdropItShowsHoldsTheClockAndHidesOnATapWhenAllowed) {
    EXPECT_FALSE(overlay->Object()->ActiveSelf()) << "hidden from the start";
    overlay->CanHide(false);
    Show(TutorialType::Freeze, 1);
    EXPECT_TRUE(overlay->IsShown());
    EXPECT_TRUE(engine.ClockHeld());
    TapBox();
    EXPECT_TRUE(overlay->IsShown()) << "this step is not ended by a tap";
    overlay->CanHide(true);
    TapBox();
    EXPECT_FALSE(overlay->IsShown());
    EXPECT_FALSE(overlay->Object()->ActiveSelf());
    EXPECT_FALSE(engine.ClockHeld());
}

TEST_F(OverlayTest, ATutorialWithoutATextChangesNothing) {
    engine.ExpectFailure("Tutorial not found");  // the showing sequence ends with it
    for (auto [type, step] : {std::pair{TutorialType::None, 1}, std::pair{TutorialType::Search, 4},
                              std::pair{TutorialType::Search, 0}}) {
        SCOPED_TRACE(step);
        EXPECT_THROW(overlay->GetLocalizedText(type, step), std::runtime_error);
        ::testing::internal::CaptureStderr();
        Show(type, step);
        ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(overlay->IsShown());
        EXPECT_FALSE(engine.ClockHeld());
    }
    try {
        overlay->GetLocalizedText(TutorialType::None, 0);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Tutorial not found");
    }
}

}  // namespace
}  // namespace level_scene_test
