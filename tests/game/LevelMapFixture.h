// The level map on the headless runner: the real "levelMap" scene over the
// shipped catalogue or over a catalogue of a chosen size (a copy of the
// content folder whose level files are copies of the first level, numbered
// 1 to N), with the lookups its tests need: the button of a level, the
// information panel, the paged view, a player's best score set before the
// map is built. The map makes a page's buttons when the page first comes
// into sight; `ShowEveryPage` brings each into sight once, for the tests
// that look at every button.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/KeyValueStore.h"
#include "engine/data/Resources.h"
#include "game/component/common/ScrollPanel.h"
#include "game/component/level/LevelButton.h"
#include "game/component/level/LevelInfo.h"
#include "game/component/level/LevelWindow.h"
#include "game/managers/DataManager.h"
#include "game/scenes/LevelMapScene.h"
#include "tests/game/LevelSceneFixture.h"

namespace level_map_test {

using App::Component::Common::ScrollPanel;
using App::Component::Level::LevelButton;
using App::Component::Level::LevelInfo;
using App::Component::Level::LevelWindow;
using App::Managers::DataManager;

// A copy of the content folder with `levels` copies of the first level.
class Catalogue {
  public:
    explicit Catalogue(int levels) {
        namespace fs = std::filesystem;
        std::random_device rd;
        _dir = fs::temp_directory_path() / ("pairhunt-assets-" + std::to_string(rd()) + std::to_string(rd()));
        const fs::path source = PAIRHUNT_ASSETS_DIR;
        fs::copy(source, _dir, fs::copy_options::recursive);
        for (const auto& entry : fs::directory_iterator(_dir / "Levels"))
            if (entry.path().extension() == ".json") fs::remove(entry.path());
        std::ifstream in(source / "Levels" / "1.json");
        nlohmann::json first = nlohmann::json::parse(in);
        for (int i = 1; i <= levels; ++i) {
            first["key"] = std::to_string(i);
            std::ofstream(_dir / "Levels" / (std::to_string(i) + ".json")) << first.dump();
        }
    }
    ~Catalogue() {
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;
    const std::filesystem::path& Dir() const { return _dir; }

  private:
    std::filesystem::path _dir;
};

class MapRun : public level_scene_test::LevelSceneRun {
  public:
    // A small window keeps the software renderer's frames cheap.
    explicit MapRun(engine::HeadlessRunner::Options options = {}, int width = 270, int height = 480)
        : LevelSceneRun(width, height, std::move(options)) {}

    DataManager& Data() { return DataManager::Instance(); }
    engine::KeyValueStore& Store() { return runner.Store(); }
    // The best score of level `id` (its first, second or third threshold with `stars`).
    void SetScore(int id, int score) {
        Data().GetUserLevel(std::to_string(id)).score = score;
        Data().SaveProgress();
    }
    int Threshold(int id, int star) {
        return Data().Levels().at(static_cast<size_t>(id - 1)).stars.at(star - 1);
    }

    // Loads the map and lets it build itself.
    void Open() {
        runner.LoadScene(App::Scenes::LevelMapScene::kName);
        runner.Frames(2);
    }
    // Shows every page for a frame (so that every button is made) and comes
    // back to the page shown before.
    void ShowEveryPage() {
        ScrollPanel* panel = Panel();
        const int shown = panel->Page();
        for (int page = 1; page <= panel->PageCount(); ++page) {
            panel->SetStartPage(page);
            runner.Frames(1);
        }
        panel->SetStartPage(shown);
        runner.Frames(1);
    }
    LevelWindow* Window() const { return Only<LevelWindow>(); }
    LevelInfo* Info() const { return Only<LevelInfo>(); }
    ScrollPanel* Panel() const { return Only<ScrollPanel>(); }
    LevelButton* Button(int id) const {
        for (auto& o : engine::Engine::Current().Objects())
            if (auto* b = o->GetComponent<LevelButton>();
                b && !o->DestroyPending() && b->GetLevel() && b->GetLevel()->key == std::to_string(id))
                return b;
        return nullptr;
    }
    std::vector<LevelButton*> Buttons() const {
        std::vector<LevelButton*> out;
        for (auto& o : engine::Engine::Current().Objects())
            if (auto* b = o->GetComponent<LevelButton>(); b && !o->DestroyPending()) out.push_back(b);
        return out;
    }
    // The levels whose buttons are open, in order.
    std::vector<int> OpenLevels() const {
        std::vector<int> out;
        for (auto* b : Buttons())
            if (b->IsOpen()) out.push_back(b->GetLevel()->Id());
        std::sort(out.begin(), out.end());
        return out;
    }

  private:
    template <class T>
    static T* Only() {
        for (auto& o : engine::Engine::Current().Objects())
            if (auto* c = o->GetComponent<T>(); c && !o->DestroyPending()) return c;
        return nullptr;
    }
};

}  // namespace level_map_test
