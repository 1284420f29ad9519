// The level's win, defeat and pause windows over a shared backdrop, on a
// small hand-built level screen: growth and counts on real time while the
// game clock is stopped, stars lit one by one 0.2 s apart, the new-record
// badge only after a better best score, the level the map opens next, and
// the pause window's hold on the game clock from the start of its opening
// to the end of its closing.
//
// The game manager is real but disabled (it never runs its start
// procedure); the test sets the level, score and stars it would hold at the
// end of play.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/data/KeyValueStore.h"
#include "engine/i18n/Localization.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/input/Input.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/component/common/Counter.h"
#include "game/component/common/Fader.h"
#include "game/component/common/UpRiseAnimation.h"
#include "game/component/game/LevelComplete.h"
#include "game/component/game/LevelDefeat.h"
#include "game/component/game/LevelPause.h"
#include "game/component/game/NewRecord.h"
#include "game/component/level/LevelStars.h"
#include "game/managers/EventManager.h"
#include "game/managers/GameManager.h"
#include "game/services/logger/AnalyticsLogger.h"
#include "tests/game/AnalyticsStart.h"

using namespace engine;
using App::Component::Common::Counter;
using App::Component::Common::Fader;
using App::Component::Common::UpRiseAnimation;
using App::Component::Game::LevelComplete;
using App::Component::Game::LevelDefeat;
using App::Component::Game::LevelPause;
using App::Component::Game::NewRecord;
using App::Component::Level::LevelStars;
using App::Managers::EventManager;
using App::Managers::GameManager;

namespace {

SceneObject* Element(const char* name, SceneObject* parent, Vec2 size) {
    auto* o = SceneObject::Create(name, parent);
    auto& rt = o->EnsureRect();
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.sizeDelta = size;
    return o;
}

// Counts game-clock time as a running sequence sees it.
class GameClockProbe : public Component {
  public:
    float waited = 0;

  protected:
    void Start() override { StartCoroutine(Count()); }

  private:
    Task Count() {
        for (;;) {
            co_await NextFrame();
            waited += Time::deltaTime();
        }
    }
};

class LevelWindowTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 0.02f;

    void SetUp() override { Fresh(); }
    void TearDown() override { runner.reset(); }

    // A new run with an empty store and the windows of a finished level.
    void Fresh() {
        runner.reset();
        runner = std::make_unique<HeadlessRunner>();
        runner->engine().Get<UiSystem>().screenSizeOverride = Vec2{1080, 1920};
        Localization::Instance().SetLanguage(Language::English);
        ASSERT_TRUE(App::Testing::StartAnalytics([this] { runner->Frames(1); }).IsActive());

        manager = SceneObject::Create("GameManager")->AddComponent<GameManager>();
        manager->SetEnabled(false);
        manager->level.key = "12";
        manager->level.stars = {100, 200, 300};
        manager->score = 250;
        manager->star = 2;

        auto* canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        auto* screen = Element("screen", canvas, {1080, 1920});
        screen->AddComponent<Image>();
        screen->AddComponent<engine::Button>()->onClick.Add([this] { ++screenTaps; });
        popups = Element("popups", canvas, {1080, 1920});
        backdrop = Element("backdrop", popups, {1080, 1920});
        backdrop->AddComponent<Image>();
        backdrop->AddComponent<engine::Button>();
        fader = backdrop->AddComponent<Fader>();

        auto* winObject = Element("win", popups, {900, 1200});
        winObject->SetLocalPosition({30, 40, 0});
        win = winObject->AddComponent<LevelComplete>();
        win->fader = fader;
        win->titleText = Title(winObject, "Localization/game.win.title");
        win->score = Count(winObject);
        win->stars = Stars(winObject, winStars);
        auto* badgeObject = Element("record", winObject, {300, 120});
        badgeObject->AddComponent<CanvasGroup>();
        badge = badgeObject->AddComponent<UpRiseAnimation>();
        badge->isIndependentUpdate = true;
        win->newRecord = badgeObject->AddComponent<NewRecord>();
        win->newRecord->upRiseAnimation = badge;

        auto* defeatObject = Element("defeat", popups, {900, 1200});
        defeat = defeatObject->AddComponent<LevelDefeat>();
        defeat->fader = fader;
        defeat->titleText = Title(defeatObject, "Localization/game.defeat.title");
        defeat->score = Count(defeatObject);

        auto* pauseObject = Element("pause", popups, {900, 1200});
        pause = pauseObject->AddComponent<LevelPause>();
        pause->fader = fader;
        pause->titleText = Title(pauseObject, "Localization/game.pause.title");
        pause->score = Count(pauseObject);
        pause->stars = Stars(pauseObject, pauseStars);

        probe = SceneObject::Create("probe")->AddComponent<GameClockProbe>();
        runner->Frames(1, kFrame);
    }

    static LocalizedText* Title(SceneObject* window, const char* path) {
        auto* o = Element("title", window, {800, 120});
        o->AddComponent<Text>();
        auto* text = o->AddComponent<LocalizedText>();
        text->SetArguments({"?"});
        text->SetAsset(path);
        return text;
    }
    static Counter* Count(SceneObject* window) {
        auto* o = Element("score", window, {400, 120});
        o->AddComponent<Text>();
        auto* counter = o->AddComponent<Counter>();
        counter->isIndependentUpdate = true;  // result windows count while the clock is stopped
        return counter;
    }
    static LevelStars* Stars(SceneObject* window, std::array<SceneObject*, 3>& objects) {
        auto* row = Element("stars", window, {600, 200});
        auto* stars = row->AddComponent<LevelStars>();
        for (int i = 0; i < 3; ++i) {
            auto* star = Element("star", row, {180, 180});
            star->AddComponent<Image>();
            star->AddComponent<CanvasGroup>();
            auto* effect = star->AddComponent<UpRiseAnimation>();
            effect->isIndependentUpdate = true;
            stars->stars[static_cast<size_t>(i)] = effect;
            objects[static_cast<size_t>(i)] = star;
        }
        return stars;
    }

    // Frames of kFrame real seconds; `each` runs after every frame.
    void Seconds(float s, const std::function<void()>& each = {}) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) {
            runner->Frames(1, kFrame);
            if (each) each();
        }
    }
    double Now() { return runner->engine().RealtimeSinceStartup(); }
    int Logged(const std::string& name) {
        int n = 0;
        for (const auto& e : runner->engine().Get<Analytics>().Events()) n += e.name == name;
        return n;
    }
    static std::vector<bool> Lit(const std::array<SceneObject*, 3>& stars) {
        return {stars[0]->ActiveSelf(), stars[1]->ActiveSelf(), stars[2]->ActiveSelf()};
    }
    // A tap on the backdrop, far from the window in the middle.
    void TapBackdrop() { runner->TapScreen({60, 60}); }
    float BadgeAlpha() const { return badge->Object()->GetComponent<CanvasGroup>()->alpha; }
    float BackdropAlpha() const { return backdrop->GetComponent<Image>()->Alpha(); }

    std::unique_ptr<HeadlessRunner> runner;
    GameManager* manager = nullptr;
    SceneObject *popups = nullptr, *backdrop = nullptr;
    Fader* fader = nullptr;
    LevelComplete* win = nullptr;
    LevelDefeat* defeat = nullptr;
    LevelPause* pause = nullptr;
    UpRiseAnimation* badge = nullptr;
    GameClockProbe* probe = nullptr;
    std::array<SceneObject*, 3> winStars{}, pauseStars{};
    int screenTaps = 0;
};

TEST_F(LevelWindowTest, WindowsStartCentredAndInvisible) {
    for (auto* window : {win->Object(), defeat->Object(), pause->Object()}) {
        EXPECT_EQ(window->LocalPosition(), Vec3::Zero()) << window->Name();
        EXPECT_EQ(window->LocalScale(), Vec3::Zero()) << window->Name();
    }
    EXPECT_EQ(Lit(winStars), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(BadgeAlpha(), 0);
}

TEST_F(LevelWindowTest, TheWinWindowGrowsCountsAndLightsItsStarsOnRealTime) {
    // The level is over and the game clock stands still; the window moves anyway.
    engine::Engine::Current().SetTimeScale(0);
    const double shown = Now();
    win->Show();
    EXPECT_EQ(win->score->Value(), 0);
    std::array<double, 3> litAt{-1, -1, -1};
    double grownAt = -1;
    Seconds(1.5f, [&] {
        if (grownAt < 0 && win->Object()->LocalScale() == Vec3::One()) grownAt = Now() - shown;
        for (size_t i = 0; i < 3; ++i)
            if (litAt[i] < 0 && winStars[i]->ActiveSelf()) litAt[i] = Now() - shown;
    });
    EXPECT_EQ(win->Object()->Parent()->Children().back(), win->Object());  // above the backdrop
    EXPECT_FLOAT_EQ(BackdropAlpha(), 0.5f);
    EXPECT_NEAR(grownAt, 0.5, 2 * kFrame);
    // Star 1 once grown, star 2 0.2 s later, star 3 stays dark.
    EXPECT_NEAR(litAt[0], 0.5, 2 * kFrame);
    EXPECT_NEAR(litAt[1] - litAt[0], 0.2, 1.5 * kFrame);
    EXPECT_LT(litAt[2], 0);
    EXPECT_EQ(Lit(winStars), (std::vector<bool>{true, true, false}));
    EXPECT_FLOAT_EQ(winStars[1]->GetComponent<CanvasGroup>()->alpha, 1);
    EXPECT_EQ(win->score->Value(), 250);
    EXPECT_EQ(win->titleText->Rendered(), "Level 12 complete!");
    EXPECT_EQ(probe->waited, 0);
    // No listener on the backdrop: tapping it leaves the window open.
    TapBackdrop();
    Seconds(0.5f);
    EXPECT_EQ(win->Object()->LocalScale(), Vec3::One());
    EXPECT_EQ(screenTaps, 0);
}

TEST_F(LevelWindowTest, TheNewRecordBadgeShowsOnlyAfterABetterBestWasStored) {
    for (bool beaten : {true, false}) {
        SCOPED_TRACE(beaten ? "best beaten" : "best kept");
        Fresh();
        if (beaten) GameManager::OnScoreIncreased(manager->score);
        win->Show();
        Seconds(1.5f);
        EXPECT_EQ(win->HasNewRecord(), beaten);
        EXPECT_FLOAT_EQ(BadgeAlpha(), beaten ? 1.0f : 0.0f);
    }
}

TEST_F(LevelWindowTest, TheNextLevelActionRecordsTheLevelTheMapOpens) {
    struct Case {
        const char* key;
        bool written;
        int value;
    };
    for (const Case& c :
         {Case{"12", true, 13}, Case{"1", true, 2}, Case{"test", false, 0}, Case{"", false, 0}}) {
        SCOPED_TRACE(c.key);
        runner->Store().DeleteKey("open_level_id");
        manager->level.key = c.key;
        win->OpenNextLevel();
        EXPECT_EQ(runner->Store().HasKey("open_level_id"), c.written);
        EXPECT_EQ(runner->Store().GetInt("open_level_id", 0), c.value);
    }
}

TEST_F(LevelWindowTest, TheDefeatWindowCountsTheScoreWithoutStars) {
    engine::Engine::Current().SetTimeScale(0);
    manager->star = 0;
    manager->score = 90;
    defeat->Show();
    EXPECT_EQ(defeat->score->Value(), 0);
    Seconds(0.3f);
    EXPECT_GT(defeat->Object()->LocalScale().x, 0);
    EXPECT_EQ(defeat->score->Value(), 0);  // the count starts once grown
    Seconds(1.0f);
    EXPECT_EQ(defeat->Object()->LocalScale(), Vec3::One());
    EXPECT_EQ(defeat->score->Value(), 90);
    EXPECT_EQ(defeat->titleText->Rendered(), "Level 12 not passed");
    EXPECT_FLOAT_EQ(BackdropAlpha(), 0.5f);
}

TEST_F(LevelWindowTest, ThePauseWindowHoldsTheGameClockUntilItHasShrunkAway) {
    struct Close {
        const char* how;
        std::function<void()> act;
    };
    const Close closes[] = {
        {"backdrop tap", [this] { TapBackdrop(); }},
        {"escape", [this] { runner->PressEscape(); }},
        {"continue button", [this] { pause->Hide(); }},
    };
    int opened = 0;
    for (const auto& close : closes) {
        SCOPED_TRACE(close.how);
        Seconds(0.1f);
        ASSERT_GT(probe->waited, 0);  // the clock runs before the pause
        pause->Show();
        pause->Show();  // a second press while opening
        ++opened;
        EXPECT_EQ(Logged("game_pause"), opened);
        EXPECT_TRUE(pause->IsPaused());
        EXPECT_EQ(Time::timeScale(), 0);
        const float before = probe->waited;
        Seconds(1.0f);
        pause->Show();  // and while open
        EXPECT_EQ(Logged("game_pause"), opened);
        EXPECT_EQ(pause->Object()->LocalScale(), Vec3::One());
        EXPECT_EQ(pause->score->Value(), 250);
        EXPECT_EQ(Lit(pauseStars), (std::vector<bool>{true, true, false}));
        EXPECT_EQ(pause->titleText->Rendered(), "Level 12: paused");
        EXPECT_EQ(probe->waited, before);

        close.act();
        // Closing: the clock is still stopped while the window shrinks.
        std::vector<float> scales;
        Seconds(0.24f, [&] {
            scales.push_back(pause->Object()->LocalScale().x);
            EXPECT_EQ(Time::timeScale(), 0);
        });
        EXPECT_GT(scales.back(), 0);
        EXPECT_TRUE(pause->IsPaused());
        bool wasPaused = true;
        Seconds(0.1f, [&] {
            // Not one frame of game time goes by until the window has gone.
            if (wasPaused) {
                EXPECT_EQ(probe->waited, before);
            }
            wasPaused = pause->IsPaused();
        });
        EXPECT_EQ(pause->Object()->LocalScale(), Vec3::Zero());
        EXPECT_FALSE(pause->IsPaused());
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_GT(probe->waited, before);  // and then the clock runs again
        EXPECT_EQ(BackdropAlpha(), 0);
        // Closed: the backdrop no longer listens, taps reach the screen again.
        TapBackdrop();
        EXPECT_FALSE(pause->IsPaused());
        EXPECT_EQ(screenTaps, static_cast<int>(&close - closes) + 1);
    }
}

TEST_F(LevelWindowTest, ClosingThePauseWindowWhileItOpensTakesOver) {
    manager->star = 3;
    pause->Show();
    Seconds(0.2f);
    TapBackdrop();
    Seconds(1.0f);
    EXPECT_EQ(pause->Object()->LocalScale(), Vec3::Zero());
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_EQ(Time::timeScale(), 1);
    // The cut opening lights no stars later on.
    EXPECT_EQ(Lit(pauseStars), (std::vector<bool>{false, false, false}));
    // A closed window ignores further closes and opens again as usual.
    pause->Hide();
    EXPECT_EQ(Time::timeScale(), 1);
    pause->Show();
    Seconds(1.5f);
    EXPECT_EQ(pause->Object()->LocalScale(), Vec3::One());
    EXPECT_EQ(Lit(pauseStars), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Logged("game_pause"), 2);
}

TEST_F(LevelWindowTest, TheEscapePressThatOpensThePauseWindowDoesNotCloseIt) {
    // One Escape reaches both the game manager (which opens the window) and
    // the backdrop (which closes an open one), in either order within a frame.
    pause->Show();
    fader->button->onClick();
    Seconds(0.6f);
    EXPECT_TRUE(pause->IsPaused());
    EXPECT_EQ(pause->Object()->LocalScale(), Vec3::One());
    // The next Escape closes it, whichever of the two hears it first.
    runner->engine().Get<Input>().KeyDown(Key::Escape);
    pause->Show();
    runner->Frames(1, kFrame);
    Seconds(0.4f);
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(Logged("game_pause"), 1);
}

}  // namespace
