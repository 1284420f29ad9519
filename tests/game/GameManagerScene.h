// A hand-built level screen for the level-play tests, on the headless
// runner's virtual clock: the board with its frame and pools, the game
// manager wired to the turn and time displays, the four banners, the
// multiplier bar, the score bar with its three marks, the score and goal
// counters and a pause button that counts its clicks. The booster panel and
// the result windows are left out (the manager skips what it does not have);
// the analytics events tell which result the level reached.
//
// `Build` makes the screen; the manager starts on the next frame, reading
// the level from the "test_level" key when a test has set one. Taps go to the
// tiles the way the world raycaster delivers them, and only while the board
// lets taps through.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/data/KeyValueStore.h"
#include "engine/render/Camera.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/component/booster/Booster.h"
#include "game/component/booster/Boosters.h"
#include "game/component/common/Counter.h"
#include "game/component/common/Pool.h"
#include "game/component/common/TextTimer.h"
#include "game/component/common/UpRiseAnimation.h"
#include "game/component/game/BonusEffect.h"
#include "game/component/game/BonusSlider.h"
#include "game/component/game/BonusTime.h"
#include "game/component/game/BonusTurn.h"
#include "game/component/game/GameField.h"
#include "game/component/game/GameTime.h"
#include "game/component/game/GameTurn.h"
#include "game/component/game/LayerInfo.h"
#include "game/component/game/ScoreEffect.h"
#include "game/component/game/ScoreSlider.h"
#include "game/component/game/StarImage.h"
#include "game/component/game/Tile.h"
#include "game/component/game/TileBackground.h"
#include "game/entity/Level.h"
#include "game/managers/EventManager.h"
#include "game/managers/GameManager.h"
#include "game/services/logger/AnalyticsLogger.h"

namespace play_test {

using App::Component::Common::Counter;
using App::Component::Common::Pool;
using App::Component::Common::TextTimer;
using App::Component::Common::UpRiseAnimation;
using App::Component::Game::BonusEffect;
using App::Component::Game::BonusSlider;
using App::Component::Game::BonusTime;
using App::Component::Game::BonusTurn;
using App::Component::Game::Booster;
using App::Component::Game::Boosters;
using App::Component::Game::GameField;
using App::Component::Game::GameTime;
using App::Component::Game::GameTurn;
using App::Component::Game::LayerInfo;
using App::Component::Game::ScoreSlider;
using App::Component::Game::StarImage;
using App::Component::Game::Tile;
using App::Component::Game::TileBackground;
using App::Entity::Level;
using App::Managers::GameManager;
using Status = GameManager::StatusList;

constexpr float kCell = 1.0f;
constexpr float kFrame = 1.0f / 60.0f;

// A 3 × 3 board of tiles, no chances, stars at 10, 40 and 100 points, a pair
// worth 10 and a single tile worth 5.
inline Level SmallLevel(Level::Types type = Level::Turn) {
    Level level;
    level.key = "1";
    level.columns = 3;
    level.rows = 3;
    level.field = std::vector<int>(9, 1);
    level.tileSize = 3;
    level.type = type;
    level.turn = type == Level::Turn ? 3 : 0;
    level.time = type == Level::Time ? 30 : 0;
    level.stars = {10, 40, 100};
    level.pairScore = 10;
    level.tileScore = 5;
    return level;
}

// Subscribes a handler for the life of a test.
template <class Signature>
class Listen {
  public:
    Listen(engine::Event<Signature>& event, std::function<Signature> handler)
        : _event(event), _id(event.Add(std::move(handler))) {}
    ~Listen() { _event.Remove(_id); }
    Listen(const Listen&) = delete;
    Listen& operator=(const Listen&) = delete;

  private:
    engine::Event<Signature>& _event;
    typename engine::Event<Signature>::Id _id;
};

// A seed for randomized tests: PLAY_SEED from the environment when set (to
// re-run a failure), else a fresh one. Printed either way.
inline unsigned long long TestSeed() {
    unsigned long long seed;
    if (const char* s = std::getenv("PLAY_SEED"))
        seed = std::strtoull(s, nullptr, 10);
    else
        seed = (static_cast<unsigned long long>(std::random_device{}()) << 32) ^ std::random_device{}();
    std::printf("level play test seed: %llu (re-run with PLAY_SEED=%llu)\n", seed, seed);
    return seed;
}

// A user-interface element under `parent`, centred, of the given size.
inline engine::SceneObject* Node(const std::string& name, engine::SceneObject* parent,
                                 engine::Vec2 size = {100, 100}) {
    auto* o = engine::SceneObject::Create(name, parent);
    o->EnsureRect().sizeDelta = size;
    return o;
}

class LevelScreen {
  public:
    explicit LevelScreen(unsigned long long seed = 1)
        : runner(engine::HeadlessRunner::Options{.seed = seed}) {
        // The analytics client becomes available a few frames after the
        // event manager starts; the level's events are read from it.
        auto& logger = dynamic_cast<App::Services::Logger::AnalyticsLogger&>(
            App::Managers::EventManager::Instance().Logger());
        for (int i = 0; i < 100000 && (i < 3 || !logger.IsActive()); ++i) runner.Frames(1);
    }

    engine::Engine& engine() { return runner.engine(); }

    // Makes the screen. The manager starts (and reads its level) on the next frame.
    void Build() {
        auto* cameraObject = engine::SceneObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->SetLocalPosition({0, 0, -10});
        cameraObject->AddComponent<engine::Camera>();

        effects = engine::SceneObject::Create("Effects");
        effects->SetTag("CanvasEffect");
        effects->AddComponent<engine::Canvas>()->sortingOrder = 1;

        screen = engine::SceneObject::Create("Screen");
        screen->SetActive(false);
        screen->AddComponent<engine::Canvas>();
        BuildBoard();
        BuildTop();
        BuildBonus();
        BuildBanners();
        if (withBoosters) BuildBoosters();
        screen->SetActive(true);

        auto* managerObject = engine::SceneObject::Create("GameManager");
        manager = managerObject->AddComponent<GameManager>();
        manager->pauseButton = pause;
        manager->gameTurnInfo = turnInfo;
        manager->gameTimeInfo = timeInfo;
        manager->gameFailInfo = failInfo;
        manager->gameCompleteInfo = completeInfo;
        manager->top = top;
        manager->gameField = board;
        manager->scoreSlider = scoreSlider;
        manager->bonusSlider = bonusSlider;
        manager->scoreCounter = scoreCounter;
        manager->goalCounter = goalCounter;
        manager->turn = turn;
        manager->timer = timer;
        manager->boosters = boosterPanel;
    }

    // Builds the screen for `level` handed in through "test_level" and runs
    // until play has begun (or the manager gave up).
    bool Play(const Level& level, float maxSeconds = 30) {
        runner.Store().SetString(GameManager::TestLevelKey, level.ToJson());
        Build();
        return RunUntil([&] { return manager->GetStatus() == Status::Start; }, maxSeconds);
    }

    bool RunUntil(const std::function<bool()>& done, float seconds) {
        return runner.RunUntil(done, seconds, kFrame);
    }
    void Seconds(float s) { runner.Seconds(s, kFrame); }
    void Frames(int n) { runner.Frames(n, kFrame); }

    // Play is waiting for a tap: no success under way.
    bool Idle() const { return board->TapsEnabled() && manager->GetStatus() == Status::Start; }
    bool Settle(float seconds = 5) {
        return RunUntil([&] { return Idle(); }, seconds);
    }

    Tile* TileAt(int slot) const { return board->Tiles()[static_cast<size_t>(slot)].Get(); }
    std::vector<int> PairSlots() const {
        std::vector<int> out;
        const auto& pieces = board->Pieces();
        for (size_t i = 0; i < pieces.size(); ++i)
            if (pieces[i] == board->PairValue()) out.push_back(static_cast<int>(i));
        return out;
    }
    // Two ordinary slots that do not match.
    std::pair<int, int> WrongSlots() const {
        const auto& pieces = board->Pieces();
        std::vector<int> singles;
        for (size_t i = 0; i < pieces.size(); ++i)
            if (pieces[i] != board->PairValue() && pieces[i] != "joker" && pieces[i] != "bomb")
                singles.push_back(static_cast<int>(i));
        return {singles.at(0), singles.at(1)};
    }
    bool Tap(int slot) {
        Tile* tile = TileAt(slot);
        if (!board->TapsEnabled() || !tile) return false;
        tile->OnPointerDown({});
        return true;
    }
    // Taps both tiles of the pair (the first pick, then the match).
    void TapPair() {
        auto slots = PairSlots();
        ASSERT_EQ(slots.size(), 2u);
        ASSERT_TRUE(Tap(slots[0]));
        ASSERT_TRUE(Tap(slots[1]));
    }
    void TapWrong() {
        auto [a, b] = WrongSlots();
        ASSERT_TRUE(Tap(a));
        ASSERT_TRUE(Tap(b));
    }

    // The names of the analytics events logged so far, with their "level_id".
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (const auto& e : engine().Get<engine::Analytics>().Events()) {
            std::string line = e.name;
            if (e.params.contains("level_id")) line += ":" + e.params["level_id"].get<std::string>();
            out.push_back(line);
        }
        return out;
    }
    bool Logged(const std::string& name) {
        auto events = Events();
        return std::any_of(events.begin(), events.end(),
                           [&](const std::string& e) { return e.rfind(name, 0) == 0; });
    }

    // The button of a booster on the panel, or nullptr.
    Booster* ButtonOf(Booster::TypeList type) const {
        if (!boosterPanel) return nullptr;
        for (const auto& button : boosterPanel->Buttons())
            if (button)
                if (auto* booster = button->GetComponent<Booster>(); booster && booster->type == type)
                    return booster;
        return nullptr;
    }

    engine::HeadlessRunner runner;
    // Set before Build: the screen gets the booster panel too.
    bool withBoosters = false;
    Boosters* boosterPanel = nullptr;
    engine::SceneObject* effects = nullptr;
    engine::SceneObject* screen = nullptr;
    GameManager* manager = nullptr;
    GameField* board = nullptr;
    engine::SceneObject* top = nullptr;
    engine::Button* pause = nullptr;
    int pauseClicks = 0;
    GameTurn* turn = nullptr;
    GameTime* timer = nullptr;
    TextTimer* timerText = nullptr;
    engine::Text* turnText = nullptr;
    LayerInfo *turnInfo = nullptr, *timeInfo = nullptr, *failInfo = nullptr, *completeInfo = nullptr;
    BonusSlider* bonusSlider = nullptr;
    engine::Slider* bonusBar = nullptr;
    engine::Image* frost = nullptr;
    engine::Text* bonusText = nullptr;
    ScoreSlider* scoreSlider = nullptr;
    engine::Slider* scoreBar = nullptr;
    std::vector<StarImage*> marks;
    Counter *scoreCounter = nullptr, *goalCounter = nullptr;

  private:
    void BuildBoard() {
        auto* root = engine::SceneObject::Create("Board");
        root->SetActive(false);
        auto* background = engine::SceneObject::Create("Background", root)->AddComponent<TileBackground>();
        background->tileSize = kCell;
        background->UseBoardSprites();
        auto* tilePool = engine::SceneObject::Create("TilePool", root)->AddComponent<Pool>();
        auto* jokerPool = engine::SceneObject::Create("JokerPool", root)->AddComponent<Pool>();
        jokerPool->Generate(Tile::JokerDesign(kCell), 1);
        auto* bombPool = engine::SceneObject::Create("BombPool", root)->AddComponent<Pool>();
        bombPool->Generate(Tile::BombDesign(kCell), 1);
        auto* scorePool = engine::SceneObject::Create("ScorePool", effects)->AddComponent<Pool>();
        scorePool->Generate(App::Component::Game::ScoreEffect::Design(), 2);
        board = root->AddComponent<GameField>();
        board->background = background;
        board->tilePool = tilePool;
        board->jokerPool = jokerPool;
        board->bombPool = bombPool;
        board->scorePool = scorePool;
        board->tile3 = Tile::Design(3, kCell);
        board->tile4 = Tile::Design(4, kCell);
        board->tile5 = Tile::Design(5, kCell);
        root->SetActive(true);
    }

    void BuildTop() {
        top = Node("Top", screen, {1000, 400});
        auto* pauseObject = Node("Pause", top, {140, 140});
        pauseObject->AddComponent<engine::Image>();
        pause = pauseObject->AddComponent<engine::Button>();
        pause->onClick.Add([this] { ++pauseClicks; });

        auto* turnObject = Node("Turns", top, {200, 100});
        turnText = turnObject->AddComponent<engine::Text>("", 60);
        turn = turnObject->AddComponent<GameTurn>();
        turn->bonusPool = Node("TurnLabels", screen)->AddComponent<Pool>();
        turn->bonusPool->Generate(BonusTurn::Design(), 1);

        auto* timeObject = Node("Time", top, {200, 100});
        timeObject->AddComponent<engine::Text>("", 60);
        timerText = timeObject->AddComponent<TextTimer>();
        timer = timeObject->AddComponent<GameTime>();
        timer->bonusPool = Node("TimeLabels", screen)->AddComponent<Pool>();
        timer->bonusPool->Generate(BonusTime::Design(), 1);

        auto* scoreObject = Node("Score", top, {300, 100});
        scoreObject->AddComponent<engine::Text>("", 60);
        scoreCounter = scoreObject->AddComponent<Counter>();
        auto* goalObject = Node("Goal", top, {300, 100});
        goalObject->AddComponent<engine::Text>("", 60);
        goalCounter = goalObject->AddComponent<Counter>();

        auto* barObject = Node("ScoreBar", top, {800, 60});
        scoreBar = barObject->AddComponent<engine::Slider>();
        scoreSlider = barObject->AddComponent<ScoreSlider>();
        auto* starPool = Node("FlyingStars", screen)->AddComponent<Pool>();
        starPool->Generate(ScoreSlider::StarDesign(), 1);
        scoreSlider->starPool = starPool;
        for (int i = 0; i < 3; ++i) {
            auto* markObject = Node("Star" + std::to_string(i), barObject, {90, 90});
            auto* picture = Node("Picture", markObject, {90, 90});
            picture->AddComponent<engine::CanvasGroup>();
            picture->AddComponent<engine::Image>();
            auto* rise = picture->AddComponent<UpRiseAnimation>();
            auto* glow = Node("Flash", markObject, {180, 180});
            auto* flash = glow->AddComponent<engine::Image>();
            auto* mark = markObject->AddComponent<StarImage>();
            mark->image = rise;
            mark->flash = flash;
            scoreSlider->stars[static_cast<size_t>(i)] = markObject;
            marks.push_back(mark);
        }
    }

    void BuildBonus() {
        auto* panel = Node("Bonus", screen, {700, 100});
        panel->AddComponent<engine::CanvasGroup>();
        auto* barObject = Node("Bar", panel, {600, 72});
        bonusBar = barObject->AddComponent<engine::Slider>();
        auto* fill = Node("Fill", barObject, {600, 72});
        auto* red = Node("Red", barObject, {10, 72});
        auto* zone = Node("Zone", barObject, {600, 72});
        auto* mask = zone->AddComponent<engine::Image>();
        mask->fillMethod = engine::FillMethod::Horizontal;
        auto* frostObject = Node("Frost", barObject, {600, 72});
        frost = frostObject->AddComponent<engine::Image>();
        auto* textObject = Node("Value", panel, {200, 80});
        bonusText = textObject->AddComponent<engine::Text>("", 50);
        auto* labels = Node("BonusLabels", screen)->AddComponent<Pool>();
        labels->Generate(BonusEffect::Design(), 1);
        bonusSlider = panel->AddComponent<BonusSlider>();
        bonusSlider->freeze = frost;
        bonusSlider->slider = bonusBar;
        bonusSlider->fill = fill;
        bonusSlider->red = red;
        bonusSlider->mask = mask;
        bonusSlider->text = bonusText;
        bonusSlider->bonusPool = labels;
    }

    LayerInfo* Banner(const std::string& name) {
        auto* o = Node(name, screen, {1080, 300});
        auto* text = o->AddComponent<engine::Text>("", 80);
        auto* layer = o->AddComponent<LayerInfo>();
        layer->startPosition = {1200, 0};
        layer->showPosition = {0, 0};
        layer->hidePosition = {-1200, 0};
        layer->infoText = text;
        return layer;
    }

    void BuildBoosters() {
        auto* panel = Node("Boosters", screen, {600, 200});
        panel->SetLocalPosition({0, -700, 0});
        auto* first = Node("First", panel, {150, 150});
        first->SetLocalPosition({-150, 0, 0});
        auto* second = Node("Second", panel, {150, 150});
        second->SetLocalPosition({150, 0, 0});
        boosterPanel = panel->AddComponent<Boosters>();
        boosterPanel->firstPosition = first;
        boosterPanel->secondPosition = second;
        auto button = [](Booster::TypeList type) {
            return [type]() -> engine::SceneObject* {
                auto* o = engine::SceneObject::Create("Booster" + Booster::GetBoosterKey(type));
                o->SetActive(false);
                o->EnsureRect().sizeDelta = {150, 150};
                o->AddComponent<engine::Image>();
                o->AddComponent<engine::Button>();
                o->AddComponent<Booster>()->type = type;
                o->SetActive(true);
                return o;
            };
        };
        boosterPanel->freezeTemplate = button(Booster::TypeList::Freeze);
        boosterPanel->helpTemplate = button(Booster::TypeList::Help);
        boosterPanel->x2Template = button(Booster::TypeList::X2);
    }

    void BuildBanners() {
        turnInfo = Banner("TurnInfo");
        timeInfo = Banner("TimeInfo");
        failInfo = Banner("FailInfo");
        completeInfo = Banner("CompleteInfo");
    }
};

}  // namespace play_test
