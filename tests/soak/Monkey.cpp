// The monkey's play and its board check.
#include "tests/soak/Monkey.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/IPointerHandler.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "game/component/game/GameField.h"
#include "game/managers/GameManager.h"
#include "game/scenes/Scenes.h"
#include "game/services/SceneLoader.h"

namespace soak {

namespace {

using App::Component::Game::GameField;
using App::Component::Game::Tile;

// The length of one game frame on the virtual clock: sixty steps make one second of play, however
// long they take to run.
constexpr float kFrame = 1.0f / 60.0f;

// These two values are words, not patterns of 0 and 1, so BoardProblem must ask this before it
// tests the characters or counts copies.
bool IsSpecial(const std::string& value) {
    return value == "joker" || value == "bomb";
}

// The board's rule after a fill; empty when it holds.
std::string BoardProblem(const GameField& board) {
    const auto& pieces = board.Pieces();
    // Only patterns are counted here. Slots "01", "10", "01", "joker" give 01 twice, 10 once and
    // one special, which passes if the board's pair is "01".
    std::map<std::string, int> copies;
    int specials = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const auto& v = pieces[i];
        if (v.empty()) return "slot " + std::to_string(i) + " is free after a fill";
        if (IsSpecial(v))
            ++specials;
        else if (v.find_first_not_of("01") != std::string::npos)
            return "slot " + std::to_string(i) + " holds \"" + v + "\"";
        else
            ++copies[v];
        // The tile list may be shorter than the slots or hold an empty handle; both end as null
        // and are reported as a missing tile.
        const Tile* tile = i < board.Tiles().size() ? board.Tiles()[i].Get() : nullptr;
        if (!tile) return "slot " + std::to_string(i) + " has no tile";
        // A tile carries its own copy of the value and slot number, and both must agree with the
        // slot.
        if (tile->value != v || tile->number != static_cast<int>(i))
            return "the tile on slot " + std::to_string(i) + " shows \"" + tile->value + "\" as number " +
                   std::to_string(tile->number) + ", the slot holds \"" + v + "\"";
    }
    if (specials > 1) return std::to_string(specials) + " special tiles";
    int doubles = 0;
    for (const auto& [value, count] : copies) {
        if (count > 2) return "a pattern on " + std::to_string(count) + " tiles";
        if (count == 2) {
            ++doubles;
            if (value != board.PairValue()) return "a pattern other than the pair is on two tiles";
        }
    }
    // Each doubled pattern had to equal the pair, and map keys are unique, so two doubles cannot
    // get this far. What fails here is a board with no pair, an empty board included.
    if (doubles != 1) return std::to_string(doubles) + " patterns on two tiles";
    return "";
}

// Null when there is no manager or it has no board. It is looked up at each use because a scene
// change or a restart can replace the board.
GameField* LiveBoard() {
    auto manager = App::Managers::GameManager::instance;
    return manager ? manager->gameField.Get() : nullptr;
}

// Where a tap lands on an object: the middle of its UI rectangle, or its
// world position through the main camera.
std::optional<engine::Vec2> ScreenPoint(const engine::SceneObject* object) {
    // An object with a rectangle but no canvas above it falls through to the camera, like a world
    // object.
    if (object->Rect())
        if (engine::Canvas* canvas = engine::Canvas::Of(object)) {
            engine::Rect r = canvas->ScreenRectOf(object);
            return engine::Vec2{r.x + r.w / 2, r.y + r.h / 2};
        }
    if (engine::Camera* camera = engine::Camera::Main()) {
        engine::Vec3 s = camera->WorldToScreenPoint(object->Position());
        return engine::Vec2{s.x, s.y};
    }
    // With neither a canvas nor a camera there is no point to tap, and callers leave the object
    // out.
    return std::nullopt;
}

// The renderer, drawing one frame in `kRenderEvery`: every frame still lays
// out its texts and sprites through it, and a drawn frame now and then keeps
// the drawing code in the run at a fraction of its cost.
constexpr int kRenderEvery = 8;
class SometimesRenderer : public engine::Renderer {
  public:
    void OnPhase(engine::Phase phase) override {
        // The phase is tested first, so only Render phases are counted: the 8th, 16th and so on
        // are drawn.
        if (phase == engine::Phase::Render && ++_frames % kRenderEvery == 0) RenderFrame();
    }

  private:
    long long _frames = 0;
};

// One run of the game: an engine, its platform and input, the scenes.
class Game {
  public:
    Game(std::uint64_t seed, const std::filesystem::path& dataDir, engine::Vec2 size) {
        _engine = std::make_unique<engine::Engine>(
            engine::EngineOptions{.virtualClock = true, .headless = true, .dataDir = dataDir, .seed = seed});
        engine::PlatformSettings settings;
        settings.width = static_cast<int>(size.x);
        settings.height = static_cast<int>(size.y);
        platform = &_engine->Install(std::make_unique<engine::Platform>(settings));
        // Nothing here installs the input, so it has to be in the engine by the time the platform
        // is.
        input = &_engine->Get<engine::Input>();
        // The type is spelled out so that the subclass is installed as engine::Renderer and not
        // under its own type.
        _engine->Install<engine::Renderer>(std::make_unique<SometimesRenderer>());
        // Registration comes first: both the list of names below and the loading of the start
        // scene depend on it.
        App::Scenes::RegisterAll(*_engine);
        // The start scene is met at every start; the game never goes back to it.
        for (const auto& name : _engine->SceneNames())
            if (name != App::Scenes::StartScene()) scenes.push_back(name);
        _engine->LoadScene(App::Scenes::StartScene());
    }
    engine::Engine& engine() { return *_engine; }

    // Both pointers are borrowed from the engine and end with this Game, so they must be read
    // through the current one after a restart.
    engine::Platform* platform = nullptr;
    engine::Input* input = nullptr;
    std::vector<std::string> scenes;

  private:
    std::unique_ptr<engine::Engine> _engine;
};

}  // namespace

// Each turn of the loop may restart the game, plans an action if none is under way, sends one
// pointer step, advances the engine and then checks the board. The choices and the engine seeds
// come from one generator, so a seed repeats them as long as the game answers the same way.
Monkey::Figures Monkey::Run(long long frames, std::uint64_t seed, const std::filesystem::path& dataDir) {
    Figures figures;
    std::mt19937_64 rng(seed);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    // Gives 0 to n - 1, and 0 for an empty range without drawing a number, which avoids a division
    // by zero.
    auto below = [&](size_t n) { return n == 0 ? 0 : static_cast<size_t>(rng() % n); };
    engine::Vec2 size{540, 960};
    auto game = std::make_unique<Game>(rng(), dataDir, size);

    // Every fill of the board is checked once the board is at rest again
    // (play running, taps on): a pair found while the first tiles still
    // appear is resolved in the meantime.
    bool fillToCheck = false;
    // The event is static, so this one subscription serves every restarted game. It writes to a
    // local variable and must end before Run returns.
    engine::Subscription listener = GameField::OnShowTiles.Subscribe([&fillToCheck] { fillToCheck = true; });
    auto checkBoard = [&figures, &fillToCheck] {
        GameField* board = LiveBoard();
        auto manager = App::Managers::GameManager::instance;
        // The flag stays up while the board is busy, so several fills before it comes to rest lead
        // to one check.
        if (!fillToCheck || !board || !manager) return;
        if (manager->GetStatus() != App::Managers::GameManager::StatusList::Start || !board->TapsEnabled())
            return;
        fillToCheck = false;
        ++figures.fills;
        const std::string problem = BoardProblem(*board);
        if (problem.empty()) return;
        ++figures.broken;
        // The check runs before the frame count goes up, so this number matches the frame number
        // in the trace.
        std::printf("monkey: broken board after %lld frames: %s\n", figures.frames, problem.c_str());
    };

    // The pointer's plan: presses and releases spread over frames.
    struct Step {
        enum Kind { Down, Move, Up } kind;
        engine::Vec2 at;
    };
    // One step is taken from the front per frame, so a press and its release never fall in the
    // same frame.
    std::vector<Step> plan;
    int focusBack = -1;  // frames until the focus comes back
    // Each look that finds no target adds 50: twelve reach 600, and the thirteenth, at 650,
    // changes the scene.
    int idle = 0;        // about the frames since anything could be tapped

    auto randomPoint = [&] {
        // Braces evaluate left to right, so x always takes the first draw and y the second, which
        // a replay relies on.
        return engine::Vec2{static_cast<float>(below(static_cast<size_t>(size.x))),
                            static_cast<float>(below(static_cast<size_t>(size.y)))};
    };
    auto planTap = [&](engine::Vec2 at) {
        plan.push_back({Step::Down, at});
        // One tap in twenty is a long press of 20 to 59 frames, about a third of a second to a
        // second; the others hold for 0 to 2.
        const int hold = chance(0.05) ? 20 + static_cast<int>(below(40)) : static_cast<int>(below(3));
        for (int i = 0; i < hold; ++i) plan.push_back({Step::Move, at});
        plan.push_back({Step::Up, at});
        // Counted when planned, not when released. Drags are not counted.
        ++figures.taps;
    };
    auto planDrag = [&](engine::Vec2 from, engine::Vec2 to) {
        plan.push_back({Step::Down, from});
        const int steps = 2 + static_cast<int>(below(20));
        for (int i = 1; i <= steps; ++i) {
            // With 4 steps t runs 0.25, 0.5, 0.75, 1, so the last move is already at the end and
            // the release makes no jump.
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            plan.push_back({Step::Move, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}});
        }
        plan.push_back({Step::Up, to});
    };
    auto onScreen = [&](engine::Vec2 p) { return p.x >= 0 && p.y >= 0 && p.x < size.x && p.y < size.y; };
    // Whatever takes the pointer and is on screen now.
    auto targets = [&] {
        std::vector<engine::Vec2> points;
        for (const auto& object : game->engine().Objects()) {
            if (!object->ActiveInHierarchy()) continue;
            bool handles = false;
            // The cast finds handlers by interface, so a new kind of control becomes a target
            // without a change here.
            for (const auto& component : object->Components())
                if (component->Enabled() && dynamic_cast<engine::IPointerHandler*>(component.get()))
                    handles = true;
            if (!handles) continue;
            if (auto p = ScreenPoint(object.get()); p && onScreen(*p)) points.push_back(*p);
        }
        return points;
    };

    // PAIRHUNT_MONKEY_TRACE=1 prints every press, release and Escape.
    static const bool trace = std::getenv("PAIRHUNT_MONKEY_TRACE") != nullptr;
    for (long long frame = 0; frame < frames; ++frame) {
        // The game quit, or now and then the player closes it: it starts again.
        if (game->engine().QuitRequested() || chance(0.00005)) {
            ++figures.restarts;
            // The old steps were aimed at a screen that is going away, and the new platform has no
            // lost focus to give back.
            plan.clear();
            focusBack = -1;
            // The old game must be gone first. Assigning directly would build the new engine while
            // the old one still lived on the same data folder.
            game.reset();
            game = std::make_unique<Game>(rng(), dataDir, size);
        }
        // Taken after the restart above, which would leave an earlier reference dangling.
        engine::Engine& engine = game->engine();
        if (plan.empty()) {
            // At most one action starts in a frame, and each chance is drawn only if those before
            // it failed, so reordering the branches changes both the rates and the replay of a
            // seed.
            if (chance(0.06)) {
                // Now and then the pair itself, so that the board refills.
                GameField* board = LiveBoard();
                if (board && board->TapsEnabled() && chance(0.3)) {
                    std::vector<engine::Vec2> pair;
                    for (size_t i = 0; i < board->Pieces().size(); ++i)
                        if (board->Pieces()[i] == board->PairValue())
                            if (const Tile* tile = board->Tiles()[i].Get())
                                if (auto p = ScreenPoint(tile->Object())) pair.push_back(*p);
                    // Both taps are queued together, so no other action comes between them.
                    for (const auto& p : pair) planTap(p);
                } else if (auto points = targets(); !points.empty()) {
                    planTap(points[below(points.size())]);
                    idle = 0;
                } else if ((idle += 50) > 600 && !game->scenes.empty()) {
                    // Nothing to tap here for a while (a bare scene): go elsewhere.
                    App::Services::SceneLoader::Instance().LoadScene(
                        game->scenes[below(game->scenes.size())]);
                    idle = 0;
                }
            } else if (chance(0.01)) {
                planTap(randomPoint());
            } else if (chance(0.004)) {
                planDrag(randomPoint(), randomPoint());
            } else if (chance(0.003)) {
                game->input->KeyDown(engine::Key::Escape);
                if (trace) std::printf("%lld: Escape\n", frame);
            } else if (chance(0.001) && focusBack < 0) {
                SDL_Event lost{};
                lost.type = SDL_WINDOWEVENT;
                lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
                // Given straight to the platform rather than through SDL's queue, so it takes
                // effect at this exact frame.
                game->platform->HandleEvent(lost);
                if (chance(0.5)) {
                    SDL_Event background{};
                    background.type = SDL_APP_WILLENTERBACKGROUND;
                    game->platform->HandleEvent(background);
                }
                focusBack = 1 + static_cast<int>(below(120));
            } else if (chance(0.0005)) {
                // Each side becomes 320 to 1280. Random points and the on-screen test read this
                // same variable, so it must change together with the window; the plan is empty
                // here, so no step keeps old coordinates.
                size = {static_cast<float>(320 + below(961)), static_cast<float>(320 + below(961))};
                game->platform->Resize(static_cast<int>(size.x), static_cast<int>(size.y));
            } else if (chance(0.0005) && !game->scenes.empty()) {
                App::Services::SceneLoader::Instance().LoadScene(game->scenes[below(game->scenes.size())]);
            }
        }
        if (!plan.empty()) {
            // A copy, because the erase below destroys the element.
            const Step step = plan.front();
            if (trace)
                std::printf("%lld: %s at %.0f,%.0f in %s\n", frame,
                            step.kind == Step::Down   ? "press"
                            : step.kind == Step::Move ? "move"
                                                      : "release",
                            step.at.x, step.at.y, engine.CurrentSceneName().c_str());
            plan.erase(plan.begin());
            if (step.kind == Step::Down) {
                // The pointer is moved first so that the press finds it already in place.
                game->input->PointerMove(step.at);
                game->input->PointerDown(step.at);
            } else if (step.kind == Step::Move) {
                game->input->PointerMove(step.at);
            } else {
                game->input->PointerUp(step.at);
            }
        }
        // A value of 1 drops to 0 in the frame that sets it and fires in the next, leaving -1,
        // which means the focus is not away. Both events are sent even if the game never went to
        // the background.
        if (focusBack >= 0 && focusBack-- == 0) {
            SDL_Event foreground{};
            foreground.type = SDL_APP_DIDENTERFOREGROUND;
            game->platform->HandleEvent(foreground);
            SDL_Event gained{};
            gained.type = SDL_WINDOWEVENT;
            gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
            game->platform->HandleEvent(gained);
        }
        // Input goes in before the step, so the game meets it in this frame, and the board is
        // checked on the result.
        engine.Step(kFrame);
        checkBoard();
        ++figures.frames;
        // Read after the step, so a frame that changes the scene counts for the new one.
        ++figures.scenes[engine.CurrentSceneName()];
    }
    listener.Reset();
    game.reset();
    return figures;
}

std::string Monkey::Line(const Figures& f) {
    std::string scenes;
    for (const auto& [name, count] : f.scenes)
        scenes += (scenes.empty() ? "" : ",") + (name.empty() ? std::string("-") : name) + ":" +
                  std::to_string(count);
    // Parse reads these fields by position, so the two must change together. The "-" for no scenes
    // keeps a last word there for it to read.
    return "frames " + std::to_string(f.frames) + " fills " + std::to_string(f.fills) + " broken " +
           std::to_string(f.broken) + " taps " + std::to_string(f.taps) + " restarts " +
           std::to_string(f.restarts) + " scenes " + (scenes.empty() ? "-" : scenes);
}

// Only the first word is compared; the other labels are read and passed over. On false, some
// figures may already be overwritten.
bool Monkey::Parse(const std::string& line, Figures& f) {
    std::istringstream in(line);
    std::string word, scenes;
    if (!(in >> word) || word != "frames" ||
        !(in >> f.frames >> word >> f.fills >> word >> f.broken >> word >> f.taps >> word >> f.restarts >>
          word >> scenes))
        return false;
    f.scenes.clear();
    std::istringstream list(scenes);
    for (std::string item; std::getline(list, item, ',');) {
        // The last colon splits the item, so "a:b:7" gives the name "a:b" and 7. A lone "-" has no
        // colon and adds no scene.
        const size_t colon = item.rfind(':');
        if (colon == std::string::npos) continue;
        f.scenes[item.substr(0, colon)] = std::stoll(item.substr(colon + 1));
    }
    return true;
}

}  // namespace soak
