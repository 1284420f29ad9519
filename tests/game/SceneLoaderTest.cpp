// Scene changes through the scene loader, on the virtual clock: the order and
// timing of one change (curtain, waits, load, events, analytics, time scale),
// a change away from a paused scene, the way back to the start scene, a scene
// that does not exist, a change asked for during another, the curtain that
// catches taps, a loader made on demand, the curtain held until the new scene
// is drawn whole, and the one touch of the platform.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/analytics/Analytics.h"
#include "engine/core/ClockHold.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/managers/EventManager.h"
#include "game/services/SceneLoader.h"
#include "tests/game/AnalyticsStart.h"

namespace {

using App::Services::SceneLoader;
using engine::SceneObject;

// What happened, in order, with the real time at which it happened.
struct Mark {
    std::string what;
    double at;
    float timeScale;
};
std::vector<Mark>* g_marks = nullptr;

void Note(const std::string& what) {
    auto& e = engine::Engine::Current();
    if (g_marks) g_marks->push_back({what, e.RealtimeSinceStartup(), e.TimeScale()});
}

// A component of a scene that notes when it starts.
struct Probe : engine::Component {
    std::string scene;
    void Start() override { Note("start " + scene); }
};

// A component that stands its scene's clock still for as long as it lives,
// as an open pause window does.
struct Paused : engine::Component {
    engine::ClockHold hold;
    void OnEnable() override { hold = HoldClock("paused"); }
};

void BuildProbeScene(const std::string& name) {
    SceneObject::Create("Probe")->AddComponent<Probe>()->scene = name;
}

// The first scene: the loader with its curtain, as the loading scene places it.
void BuildStart() {
    auto* object = SceneObject::Create("SceneLoader");
    object->AddComponent<engine::Canvas>()->sortingOrder = 10000;
    object->AddComponent<engine::CanvasGroup>()->alpha = 0;
    auto* cover = SceneObject::Create("Curtain", object);
    auto& rect = cover->EnsureRect();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    cover->AddComponent<engine::Image>();
    object->AddComponent<SceneLoader>();
    BuildProbeScene("start");
}

class SceneLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_marks = &marks;
        engine::Analytics::ForceStatus(engine::DependencyStatus::Available);
        auto& e = runner.engine();
        e.Get<engine::UiSystem>().screenSizeOverride = engine::Vec2{540, 960};
        e.RegisterScene("start", BuildStart);
        for (std::string name : {"next", "mainMenu", "other"})
            e.RegisterScene(name, [name] { BuildProbeScene(name); });
        ASSERT_TRUE(App::Testing::StartAnalytics([this] { runner.Frames(1); }).IsActive());
        runner.LoadScene("start");
        runner.Frames(1);
        marks.clear();
        loadId = SceneLoader::OnLoad.Subscribe([] { Note("load"); });
        hideId = SceneLoader::OnHide.Subscribe([] { Note("hide"); });
    }
    void TearDown() override {
        loadId.Reset();
        hideId.Reset();
        engine::Analytics::ForceStatus(std::nullopt);
        g_marks = nullptr;
    }

    SceneLoader& Loader() { return SceneLoader::Instance(); }
    const Mark* Find(const std::string& what, int nth = 0) const {
        for (auto& m : marks)
            if (m.what == what && nth-- == 0) return &m;
        return nullptr;
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> out;
        for (auto& m : marks) out.push_back(m.what);
        return out;
    }
    // Names and scene parameters of the events logged so far.
    std::vector<std::string> Logged() {
        std::vector<std::string> out;
        for (auto& e : runner.engine().Get<engine::Analytics>().Events())
            out.push_back(e.params.contains("scene_name")
                              ? e.name + " " + e.params["scene_name"].get<std::string>()
                              : e.name);
        return out;
    }
    bool RunUntilMarked(const std::string& what, float seconds, int nth = 0) {
        return runner.RunUntil([&] { return Find(what, nth) != nullptr; }, seconds);
    }

    engine::HeadlessRunner runner{engine::HeadlessRunner::Options{.seed = 5}};
    std::vector<Mark> marks;
    engine::Subscription loadId, hideId;
};

TEST_F(SceneLoaderTest, OneChangeRunsItsStepsInOrderAndOnTime) {
    const double t0 = runner.engine().RealtimeSinceStartup();
    Loader().LoadScene("next");
    EXPECT_TRUE(Loader().IsLoading());

    // The curtain rises over 0.5 s of real time.
    runner.Seconds(0.25f);
    EXPECT_NEAR(Loader().CurtainAlpha(), 0.5f, 0.05f);
    ASSERT_TRUE(RunUntilMarked("hide", 3));

    EXPECT_EQ(Order(), (std::vector<std::string>{"load", "start next", "hide"}));
    const Mark& load = *Find("load");
    const Mark& start = *Find("start next");
    const Mark& hide = *Find("hide");
    // 0.5 s of curtain and 0.1 s of wait, then the load takes its two frames.
    const double frame = engine::HeadlessRunner::kFrame;
    EXPECT_GE(load.at - t0, 0.6 - 1e-6);
    EXPECT_LE(load.at - t0, 0.6 + 4 * frame);
    // The new scene heard OnLoad before any of its components started.
    EXPECT_LE(start.at - load.at, frame + 1e-6);
    // 0.1 s of wait and 0.5 s of curtain after the load.
    EXPECT_GE(hide.at - load.at, 0.6 - 1e-6);
    EXPECT_LE(hide.at - load.at, 0.6 + 3 * frame);
    EXPECT_EQ(Loader().CurtainAlpha(), 0.0f);
    EXPECT_FALSE(Loader().IsLoading());
    EXPECT_EQ(runner.engine().CurrentSceneName(), "next");
    EXPECT_EQ(Logged(), (std::vector<std::string>{"open_scene next"}));
}

TEST_F(SceneLoaderTest, TheCurtainCatchesTapsOnlyWhileAChangeRuns) {
    auto& input = runner.engine().Get<engine::Input>();
    const engine::Vec2 centre{270, 480};
    auto curtainHit = [&] {
        SceneObject* hit = input.HitTest(centre);
        return hit && hit->Name() == "Curtain";
    };
    EXPECT_FALSE(curtainHit());
    Loader().LoadScene("next");
    runner.Frames(2);
    EXPECT_TRUE(curtainHit());
    ASSERT_TRUE(RunUntilMarked("load", 2));
    EXPECT_TRUE(curtainHit());
    ASSERT_TRUE(RunUntilMarked("hide", 2));
    EXPECT_FALSE(curtainHit());
}

TEST_F(SceneLoaderTest, LeavingAPausedSceneStillChangesAndStartsTheNewSceneAtFullSpeed) {
    SceneObject::Create("Pause")->AddComponent<Paused>();
    runner.Frames(1);
    ASSERT_EQ(runner.engine().TimeScale(), 0.0f);
    const double t0 = runner.engine().RealtimeSinceStartup();
    Loader().LoadScene("next");
    runner.Seconds(0.5f);
    // Real time moved the curtain although the game clock stands still.
    EXPECT_GT(Loader().CurtainAlpha(), 0.95f);
    ASSERT_TRUE(RunUntilMarked("hide", 3));

    EXPECT_EQ(Find("load")->timeScale, 0.0f);  // raised while the old scene's hold stands
    EXPECT_EQ(Find("start next")->timeScale, 1.0f);
    EXPECT_EQ(Find("hide")->timeScale, 1.0f);
    EXPECT_LE(Find("hide")->at - t0, 1.2 + 6 * engine::HeadlessRunner::kFrame);
}

TEST_F(SceneLoaderTest, TheWayBackToTheStartSceneLogsTheStartEveryTime) {
    Loader().startSceneName = "mainMenu";
    Loader().StartLoadScene();
    ASSERT_TRUE(RunUntilMarked("hide", 3));
    Loader().LoadScene("next");
    ASSERT_TRUE(RunUntilMarked("hide", 3, 1));
    Loader().StartLoadScene();
    ASSERT_TRUE(RunUntilMarked("hide", 3, 2));
    EXPECT_EQ(Logged(), (std::vector<std::string>{"app_start", "open_scene mainMenu", "open_scene next",
                                                  "app_start", "open_scene mainMenu"}));
    EXPECT_EQ(runner.engine().CurrentSceneName(), "mainMenu");
}

TEST_F(SceneLoaderTest, ASceneThatDoesNotExistLeavesTheCurrentOneAndLiftsTheCurtain) {
    Loader().startSceneName = "missing";
    Loader().StartLoadScene();
    ASSERT_TRUE(runner.RunUntil([&] { return !Loader().IsLoading(); }, 3));
    EXPECT_EQ(runner.engine().CurrentSceneName(), "start");
    EXPECT_EQ(Loader().CurtainAlpha(), 0.0f);
    EXPECT_TRUE(Order().empty());
    EXPECT_EQ(Logged(), (std::vector<std::string>{"app_start"}));
    // The loader is ready for the next change.
    Loader().LoadScene("next");
    ASSERT_TRUE(RunUntilMarked("hide", 3));
}

TEST_F(SceneLoaderTest, AChangeAskedForDuringAnotherRunsAfterIt) {
    Loader().LoadScene("next");
    runner.Seconds(0.3f);
    Loader().LoadScene("other");
    ASSERT_TRUE(RunUntilMarked("hide", 6, 1));
    EXPECT_EQ(Order(),
              (std::vector<std::string>{"load", "start next", "hide", "load", "start other", "hide"}));
    EXPECT_EQ(runner.engine().CurrentSceneName(), "other");
    EXPECT_FALSE(Loader().IsLoading());
}

TEST(SceneLoader, OneMadeOnDemandHangsItsOwnCurtainAndLastsTheRun) {
    engine::HeadlessRunner runner;
    auto& e = runner.engine();
    e.RegisterScene("a", [] { BuildProbeScene("a"); });
    e.RegisterScene("b", [] { BuildProbeScene("b"); });
    runner.LoadScene("a");
    EXPECT_FALSE(SceneLoader::Exists());
    SceneLoader& loader = SceneLoader::Instance();
    EXPECT_TRUE(loader.Object()->Persistent());
    EXPECT_NE(loader.Object()->GetComponent<engine::CanvasGroup>(), nullptr);
    EXPECT_EQ(&SceneLoader::Instance(), &loader);
    loader.LoadScene("b");
    runner.Seconds(0.55f);
    EXPECT_EQ(loader.CurtainAlpha(), 1.0f);
    ASSERT_TRUE(runner.RunUntil([&] { return !loader.IsLoading(); }, 3));
    EXPECT_EQ(e.CurrentSceneName(), "b");
    EXPECT_EQ(&SceneLoader::Instance(), &loader);
    // A second loader placed by a later scene removes itself.
    auto* second = SceneObject::Create("SceneLoader")->AddComponent<SceneLoader>();
    runner.Frames(1);
    EXPECT_EQ(&SceneLoader::Instance(), &loader);
    (void)second;
}

// A scene of many sprites new to the renderer, more than one frame makes.
void BuildFullScene() {
    auto* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    for (int i = 0; i < 30; ++i) {
        auto* o = SceneObject::Create("Chip", canvas);
        o->EnsureRect().sizeDelta = {80.0f + 24 * i, 80.0f + 24 * i};
        o->AddComponent<engine::Image>()->sprite = "Sprites/Tile/chip";
    }
}

// Labels that read something new every frame, in large type: every frame
// leaves some of them for later.
struct Restless : engine::Component {
    std::vector<engine::Text*> labels;
    int count = 0;
    void Update() override {
        for (auto* label : labels) label->SetText(std::to_string(++count * 7919));
    }
};

void BuildRestlessScene() {
    auto* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* restless = canvas->AddComponent<Restless>();
    for (int i = 0; i < 10; ++i) {
        auto* o = SceneObject::Create("Label", canvas);
        o->EnsureRect().sizeDelta = {1000, 300};
        restless->labels.push_back(o->AddComponent<engine::Text>("", 240));
    }
}

// The renderer makes a bounded amount of new pictures a frame: after the
// load the curtain stays up until a frame has drawn the new scene whole, and
// lifts all the same a second later over a scene that never settles.
TEST(SceneLoader, TheCurtainLiftsOverTheNewSceneDrawnWhole) {
    engine::Analytics::ForceStatus(engine::DependencyStatus::Available);
    engine::HeadlessRunner runner(engine::HeadlessRunner::Options{.seed = 5});
    auto& e = runner.engine();
    e.Install(std::make_unique<engine::Platform>());
    auto& renderer = e.Get<engine::Renderer>();
    e.RegisterScene("start", BuildStart);
    e.RegisterScene("full", BuildFullScene);
    e.RegisterScene("restless", BuildRestlessScene);
    ASSERT_TRUE(App::Testing::StartAnalytics([&runner] { runner.Frames(1); }).IsActive());
    runner.LoadScene("start");
    runner.Frames(1);

    bool loaded = false;
    engine::Subscription id = SceneLoader::OnLoad.Subscribe([&] { loaded = true; });
    SceneLoader& loader = SceneLoader::Instance();
    loader.LoadScene("full");
    int partialUnderCurtain = 0, partialInSight = 0;
    for (int i = 0; i < 600 && loader.IsLoading(); ++i) {
        runner.Frames(1);
        if (loaded && renderer.LeftOut())
            ++(loader.CurtainAlpha() >= 1 ? partialUnderCurtain : partialInSight);
    }
    EXPECT_FALSE(loader.IsLoading());
    EXPECT_GT(partialUnderCurtain, 0) << "the scene came over several frames";
    EXPECT_EQ(partialInSight, 0) << "frames with pictures left out were seen through the curtain";

    loaded = false;
    double loadedAt = 0;
    loader.LoadScene("restless");
    ASSERT_TRUE(runner.RunUntil([&] { return loaded; }, 3));
    loadedAt = e.RealtimeSinceStartup();
    ASSERT_TRUE(runner.RunUntil([&] { return !loader.IsLoading(); }, 5));
    EXPECT_TRUE(renderer.LeftOut());
    // 0.1 s of wait, a second at most for a whole frame, 0.5 s of curtain.
    EXPECT_LE(e.RealtimeSinceStartup() - loadedAt, 1.6 + 4 * engine::HeadlessRunner::kFrame);
    id.Reset();
    engine::Analytics::ForceStatus(std::nullopt);
}

// Two fingers on the screen make one pointer: the second is ignored while
// the first is down, in whatever scene.
TEST(SceneLoader, TwoFingersYieldOneTouch) {
    engine::HeadlessRunner runner;
    auto& e = runner.engine();
    auto& platform = e.Install(std::make_unique<engine::Platform>());
    auto& input = e.Get<engine::Input>();
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event ev{};
        ev.type = type;
        ev.tfinger.fingerId = id;
        ev.tfinger.x = x;
        ev.tfinger.y = y;
        return ev;
    };
    platform.HandleEvent(finger(SDL_FINGERDOWN, 1, 0.25f, 0.25f));
    runner.Frames(1);
    ASSERT_TRUE(input.PointerHeld());
    const engine::Vec2 first = input.PointerPosition();
    platform.HandleEvent(finger(SDL_FINGERDOWN, 2, 0.75f, 0.75f));
    platform.HandleEvent(finger(SDL_FINGERUP, 2, 0.75f, 0.75f));
    runner.Frames(1);
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), first);
    platform.HandleEvent(finger(SDL_FINGERUP, 1, 0.25f, 0.25f));
    runner.Frames(1);
    EXPECT_FALSE(input.PointerHeld());
}

}  // namespace
