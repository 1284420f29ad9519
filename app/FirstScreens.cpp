// Walking through the first screens and saving a picture of each.
#include "app/FirstScreens.h"

#include <functional>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "game/scenes/Scenes.h"

namespace App {

namespace {

// Drives the engine by fixed steps through the loading screen, the main menu with its windows, and
// on to the first level, saving a picture at each stop. Walk holds the small moves (wait, press,
// take a picture, go back) and the list of files written, which also numbers them; Take puts these
// moves in order. The order matters, because each move starts from the screen the one before left
// behind. Waits count game time, not real time, and are cut short when the engine is asked to
// quit.
constexpr float kStep = 1.0f / 60.0f;

class Walk {
  public:
    Walk(engine::Engine& engine, engine::Renderer& renderer, std::filesystem::path folder,
         void (*report)(const std::string&))
        : _engine(engine), _renderer(renderer), _folder(std::move(folder)), _report(report) {}

    void Seconds(float seconds) {
        for (float t = 0; t < seconds && !_engine.QuitRequested(); t += kStep) _engine.Step(kStep);
    }
    bool Until(const std::function<bool()>& condition, float limit) {
        for (float t = 0; t < limit && !_engine.QuitRequested(); t += kStep) {
            if (condition()) return true;
            _engine.Step(kStep);
        }
        return condition();
    }
    void Shot(const std::string& name) {
        // A picture of a frame as it was shown, with every picture it asked for.
        // The worker's rasters are waited for: the fixed steps outrun it.
        auto settled = [this] {
            if (_renderer.LeftOut()) _renderer.FinishRasters();
            return !_renderer.LeftOut();
        };
        if (!Until(settled, 10)) {
            _report("the screen " + name + " still waits for pictures; its picture is left out");
            return;
        }
        std::filesystem::path file = _folder / (std::to_string(_taken.size() + 1) + "-" + name + ".png");
        if (_renderer.SaveScreenshot(file))
            _taken.push_back(file);
        else
            _report("could not save " + file.string());
    }
    // The active object of this name that carries a button.
    engine::Button* FindButton(const std::string& name) const {
        for (auto& o : _engine.Objects())
            if (o->Name() == name && o->ActiveInHierarchy() && !o->DestroyPending())
                if (auto* b = o->GetComponent<engine::Button>()) return b;
        return nullptr;
    }
    bool Press(const std::string& name) {
        engine::Button* button = FindButton(name);
        if (!button) {
            _report("no button " + name + " on the screen; its picture is left out");
            return false;
        }
        button->Click();
        return true;
    }
    void Escape() {
        _engine.Get<engine::Input>().KeyDown(engine::Key::Escape);
        Seconds(1.2f);
    }
    // A menu window or pop-up: open it by its button, let it settle, take it, go back.
    void Window(const std::string& button, const std::string& name, float settle) {
        if (!Press(button)) return;
        Seconds(settle);
        Shot(name);
        Escape();
    }

    const std::vector<std::filesystem::path>& Taken() const { return _taken; }

  private:
    engine::Engine& _engine;
    engine::Renderer& _renderer;
    std::filesystem::path _folder;
    void (*_report)(const std::string&);
    std::vector<std::filesystem::path> _taken;
};

}  // namespace

std::vector<std::filesystem::path> FirstScreens::Take(engine::Engine& engine, engine::Renderer& renderer,
                                                      const std::filesystem::path& folder,
                                                      void (*report)(const std::string&)) {
    std::error_code ec;
    // The error_code form keeps a failure here from throwing and ending the walk.
    std::filesystem::create_directories(folder, ec);
    Walk walk(engine, renderer, folder, report);
    engine.LoadScene(Scenes::StartScene());
    walk.Seconds(0.4f);
    walk.Shot("loading");

    // Without the menu no later step has a button to press, so the walk ends with whatever has
    // been saved so far.
    if (!walk.Until([&] { return engine.CurrentSceneName() == "mainMenu"; }, 15)) {
        report("the main menu did not come up; stopping here");
        return walk.Taken();
    }
    // The curtain lifts and the buttons pop in.
    walk.Seconds(2.0f);
    walk.Shot("main-menu");
    walk.Window("SettingsButton", "settings", 1.2f);
    walk.Window("RulesButton", "rules", 5.0f);
    walk.Window("AchievementsButton", "achievements", 1.2f);
    walk.Window("ModsButton", "board-themes", 1.2f);
    walk.Window("ShopButton", "shop", 1.0f);
    // The key is sent directly here because a picture is wanted while the question is open; the
    // Escape call afterwards dismisses it.
    engine.Get<engine::Input>().KeyDown(engine::Key::Escape);
    walk.Seconds(1.0f);
    walk.Shot("exit-question");
    walk.Escape();

    if (walk.Press("Play")) {
        // The result is not used: if the scene has not changed within 10 seconds, the picture
        // below is still taken, under the name of the scene that is current.
        walk.Until([&] { return engine.CurrentSceneName() != "mainMenu"; }, 10);
        walk.Seconds(2.5f);
        walk.Shot(engine.CurrentSceneName());
        // The first level's panel, and the level it starts.
        if (walk.Press("LevelButton")) {
            walk.Seconds(1.0f);
            walk.Shot("level-information");
            if (walk.Press("Start")) {
                walk.Until([&] { return engine.CurrentSceneName() == "level"; }, 10);
                walk.Seconds(6.0f);  // its banner has gone and the tiles are dealt
                walk.Shot("level");
            }
        }
    }
    return walk.Taken();
}

}  // namespace App
