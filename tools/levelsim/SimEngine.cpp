// Setting up the simulator's engine.
#include "tools/levelsim/SimEngine.h"

#include <random>
#include <string>

#include "engine/analytics/Analytics.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "game/scenes/Scenes.h"
#include "tools/levelsim/SimScreen.h"

namespace LevelSim {

namespace {

// Sizes and cameras work as with any renderer; frames are not drawn.
class QuietRenderer : public engine::Renderer {
  public:
    void OnPhase(engine::Phase) override {}
};

// create_directories returns true only when it made the folder. A name that is already taken gives
// false with no error, and the loop draws another; a real error throws.
std::filesystem::path NewDataDir() {
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    // The error_code overload keeps a missing /dev/shm from throwing, so the temporary folder is
    // used instead.
    if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path();
    std::random_device rd;
    for (;;) {
        auto dir = base / ("pairhunt-levels-" + std::to_string(rd()) + std::to_string(rd()));
        if (std::filesystem::create_directories(dir, ec)) return dir;
        if (ec) throw std::filesystem::filesystem_error("no folder for the simulator's data", dir, ec);
    }
}

}  // namespace

// _dataDir is declared before _engine, so the folder exists by the time the options name it.
SimEngine::SimEngine() : _dataDir(NewDataDir()) {
    engine::Analytics::ForceStatus(engine::DependencyStatus::Available);
    engine::EngineOptions options;
    options.virtualClock = true;
    options.headless = true;
    options.dataDir = _dataDir;
    options.maxDeltaTime = kLongestFrame;
    _engine = std::make_unique<engine::Engine>(options);
    _engine->Get<engine::Input>();
    _engine->Install<engine::Renderer>(std::make_unique<QuietRenderer>());
    App::Scenes::RegisterAll(*_engine);
    SimScreen::Register(*_engine);
}

// The engine goes first, while its folder still exists. remove_all reports into ec because a
// destructor must not throw.
SimEngine::~SimEngine() {
    _engine.reset();
    engine::Analytics::ForceStatus(std::nullopt);
    std::error_code ec;
    std::filesystem::remove_all(_dataDir, ec);
}

}  // namespace LevelSim
