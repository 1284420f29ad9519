// Two engines in one process share nothing: a second engine, started after
// the first has ended or while it still runs (inside it), finds none of the
// first one's listeners on the game's static events, none of its managers,
// cameras or sprites, no board layout, no open pop-up and no lost focus; and an engine that
// ends inside another leaves the outer one's all in place.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/component/common/ModalWindow.h"
#include "game/component/game/GameField.h"
#include "game/component/game/TileBackground.h"
#include "game/managers/GameManager.h"
#include "game/managers/MusicManager.h"
#include "game/services/SceneLoader.h"

namespace {

using App::Component::Common::ModalWindow;
using App::Component::Game::GameField;
using App::Component::Game::TileBackground;
using App::Managers::GameManager;
using App::Managers::MusicManager;
using App::Services::SceneLoader;

// What one engine is given: a listener on a static event, the managers, a
// camera and a sprite, a 2 x 2 board (centred in its 3 x 3 area), an open
// pop-up, and the window's focus lost.
struct World {
    std::unique_ptr<engine::Engine> engine;
    int successes = 0;
    engine::Subscription success;
    GameManager* gameManager = nullptr;
    MusicManager* music = nullptr;
    SceneLoader* loader = nullptr;
    engine::Camera* camera = nullptr;
    engine::SpriteRenderer* sprite = nullptr;
    ModalWindow::OpenMark popUp;

    void Start() {
        engine =
            std::make_unique<engine::Engine>(engine::EngineOptions{.virtualClock = true, .headless = true});
        success = GameField::OnSuccess.Subscribe([this](bool) { ++successes; });
        gameManager = engine::SceneObject::Create("GameManager")->AddComponent<GameManager>();
        gameManager->SetEnabled(false);
        music = engine::SceneObject::Create("Music")->AddComponent<MusicManager>();
        loader = &SceneLoader::Instance();
        auto* cameraObject = engine::SceneObject::Create("Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<engine::Camera>();
        sprite = engine::SceneObject::Create("Sprite")->AddComponent<engine::SpriteRenderer>("Sprites/tile");
        engine::SceneObject::Create("Background")->AddComponent<TileBackground>()->SetData({{1, 1}, {1, 1}});
        popUp = ModalWindow::OpenMark::Take();
        engine::Application::SetFocus(false);
    }
    void End() {
        popUp.Release();
        engine.reset();
    }

    // What the current engine shows of this run's things, as text, so that
    // a failure names every one that leaked.
    std::vector<std::string> Seen() const {
        std::vector<std::string> seen;
        if (GameField::OnSuccess.Count() > 0) seen.push_back("a listener of GameField::OnSuccess");
        if (GameManager::instance.Get()) seen.push_back("a GameManager");
        if (MusicManager::instance.Get()) seen.push_back("a MusicManager");
        if (SceneLoader::Exists()) seen.push_back("a SceneLoader");
        if (engine::Camera::Main()) seen.push_back("a main camera");
        if (!engine::SpriteRenderer::All().empty()) seen.push_back("a live sprite");
        if (TileBackground::DeltaX() != 0 || TileBackground::DeltaY() != 0) seen.push_back("a board layout");
        if (ModalWindow::AnyOpen()) seen.push_back("an open pop-up");
        if (!engine::Application::HasFocus()) seen.push_back("the focus lost");
        return seen;
    }
    // This run's own things, as the current engine shows them.
    void ExpectOwn() const {
        EXPECT_EQ(GameManager::instance.Get(), gameManager);
        EXPECT_EQ(MusicManager::instance.Get(), music);
        EXPECT_FALSE(music->Object()->DestroyPending()) << "a manager of its own engine is the first one";
        EXPECT_EQ(&SceneLoader::Instance(), loader);
        EXPECT_EQ(engine::Camera::Main(), camera);
        EXPECT_EQ(engine::SpriteRenderer::All(), std::vector<engine::SpriteRenderer*>{sprite});
        EXPECT_FLOAT_EQ(TileBackground::DeltaX(), 0.5f);
        EXPECT_FLOAT_EQ(TileBackground::GetPosition(0, 0).x, 1.0f);
        EXPECT_TRUE(ModalWindow::AnyOpen());
        EXPECT_FALSE(engine::Application::HasFocus());
        EXPECT_EQ(GameField::OnSuccess.Count(), 1u);
    }
};

struct Case {
    const char* name;
    bool inside;  // the second engine starts while the first still runs
};

class EngineIsolation : public ::testing::TestWithParam<Case> {};

TEST_P(EngineIsolation, ASecondEngineFindsNothingOfTheFirst) {
    World first, second;
    first.Start();
    first.ExpectOwn();
    if (!GetParam().inside) first.End();

    second.engine =
        std::make_unique<engine::Engine>(engine::EngineOptions{.virtualClock = true, .headless = true});
    EXPECT_EQ(first.Seen(), std::vector<std::string>{});
    GameField::OnSuccess(true);
    EXPECT_EQ(first.successes, 0) << "the first engine's listener heard the second's event";
    second.engine.reset();

    // The second engine has its own of everything, and hears its own event.
    second.Start();
    second.ExpectOwn();
    GameField::OnSuccess(true);
    EXPECT_EQ(second.successes, 1);
    EXPECT_EQ(first.successes, 0);
    second.End();

    if (!GetParam().inside) return;
    // Back in the first engine: its things are as they were, and the second's gone.
    first.ExpectOwn();
    GameField::OnSuccess(true);
    EXPECT_EQ(first.successes, 1);
    EXPECT_EQ(second.successes, 1);
    first.End();
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineIsolation,
                         ::testing::Values(Case{"OneAfterTheOther", false}, Case{"OneInsideTheOther", true}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
