// The level map's controller.
#include "game/component/level/LevelWindow.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/data/KeyValueStore.h"
#include "engine/input/Input.h"
#include "game/component/common/ModalWindow.h"
#include "game/component/common/ScrollPanel.h"
#include "game/component/level/LevelButton.h"
#include "game/component/level/LevelInfo.h"
#include "game/entity/Level.h"
#include "game/managers/DataManager.h"
#include "game/services/SceneLoader.h"

namespace App::Component::Level {

using Entity::UserLevel;
using Managers::DataManager;

namespace {

// The level's number, or nothing for a key that is not one (the content
// check refuses such keys; a level without a number opens nothing).
std::optional<int> IdOf(const Entity::Level& level) {
    try {
        return level.Id();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A stored number read once and deleted: 0 when absent or of another kind.
int TakeInt(const char* key) {
    engine::KeyValueStore& store = engine::Prefs();
    const int value = store.GetInt(key, 0);
    store.DeleteKey(key);
    return value;
}

int Pages(int count, int pageSize) {
    return static_cast<int>(std::ceil(static_cast<double>(count) / pageSize));
}

}  // namespace

void LevelWindow::OnEnable() {
    Listen(LevelButton::OnClick, &LevelWindow::OpenLevelInfo);
    Listen(LevelInfo::OnClosed, &LevelWindow::CloseLevelInfo);
}

void LevelWindow::Start() {
    Common::ScrollPanel* panel = scrollPanel.Get();
    if (!panel) return;
    panel->ClearPanel();
    _pageCount = 0;
    _levelCount = 0;
    _levels.clear();
    _buttons.clear();
    const int nextLevel = TakeInt(NextLevelKey);
    // The view asks for a page's buttons when it comes into sight.
    panel->pageFiller = [self = engine::Ref<LevelWindow>(this)](int page, engine::SceneObject* panelObject) {
        if (LevelWindow* window = self.Get()) window->FillPage(page, panelObject);
    };

    DataManager& data = DataManager::Instance();
    const Entity::Level* previous = nullptr;
    UserLevel* previousRecord = nullptr;
    UserLevel* earnedRecord = nullptr;
    const Entity::Level* earnedLevel = nullptr;
    size_t earnedIndex = 0;
    int earnedPage = 1;
    for (const Entity::Level& level : data.Levels()) {
        UserLevel& record = data.GetUserLevel(level.key);
        record.isOpen = !previous || record.score > 0 ||
                        (previousRecord->isOpen && previous->GetStar(previousRecord->score) > 0);
        const bool earned =
            !earnedLevel && nextLevel > 0 && IdOf(level) == nextLevel && record.score == 0 && record.isOpen;
        AddLevel(level);
        if (earned) {
            earnedRecord = &record;
            earnedLevel = &level;
            earnedIndex = _levels.size() - 1;
            earnedPage = _pageCount;
        }
        previous = &level;
        previousRecord = &record;
    }
    panel->AddPanels(_pageCount);
    if (earnedLevel) {
        // The level just earned is drawn locked, and unlocks in its opening:
        // its page is made now, while its record says locked.
        earnedRecord->isOpen = false;
        panel->FillPage(earnedPage);
        earnedRecord->isOpen = true;
        engine::Ref<LevelButton> earnedButton = _buttons[earnedIndex];
        if (earnedButton)
            StartCoroutine(ActivateLevel(earnedButton, earnedLevel, earnedPage), "open earned level");
    }

    int page = engine::Prefs().GetInt(Common::ScrollPanel::LastPageKey, 1);
    if (page < 1 || page > _pageCount) page = 1;
    panel->SetStartPage(page);
}

void LevelWindow::AddLevel(const Entity::Level& level) {
    ++_levelCount;
    _pageCount = Pages(_levelCount, _pageSize);
    _levels.push_back(&level);
    _buttons.emplace_back();
}

void LevelWindow::FillPage(int page, engine::SceneObject* panel) {
    _panel = panel;
    DataManager& data = DataManager::Instance();
    const size_t from = static_cast<size_t>(page - 1) * static_cast<size_t>(_pageSize);
    const size_t to = std::min(_levels.size(), from + static_cast<size_t>(_pageSize));
    for (size_t i = from; i < to; ++i) {
        const Entity::Level& level = *_levels[i];
        _buttons[i] = engine::Ref<LevelButton>(AddLevelButton(level, data.GetUserLevel(level.key)));
    }
}

LevelButton* LevelWindow::AddLevelButton(const Entity::Level& level, const UserLevel& userLevel) {
    if (!levelButton || !_panel) return nullptr;
    engine::SceneObject* copy = levelButton();
    copy->SetParent(_panel);
    auto* button = copy->GetComponent<LevelButton>();
    if (button) button->SetData(level, userLevel);
    return button;
}

engine::Task LevelWindow::ActivateLevel(engine::Ref<LevelButton> button, const Entity::Level* level,
                                        int page) {
    co_await engine::WaitForSeconds(0.3f);
    if (!button) co_return;
    OpenButtonLevel(button.Get(), page);
    if (TakeInt(OpenLevelKey) != IdOf(*level).value_or(0)) co_return;
    co_await engine::WaitForSeconds(1.0f);
    OpenLevelInfo(*level);
}

void LevelWindow::OpenButtonLevel(LevelButton* button, int page) {
    // The page the button stands on: ceil(Id / 9) while the keys run from 1
    // without a gap, as the content check makes them.
    if (auto* panel = scrollPanel.Get()) panel->SetPage(page);
    button->Activate();
}

void LevelWindow::OpenLevelInfo(const Entity::Level& level) {
    LevelInfo* info = levelInfo.Get();
    if (!info) return;
    info->SetData(level);
    info->Show();
    _levelShown = true;
}

void LevelWindow::CloseLevelInfo() {
    _levelShown = false;
}

void LevelWindow::Update() {
    auto* input = engine::Engine::Current().Find<engine::Input>();
    if (!input || !input->EscapeDown() || _levelShown) return;
    // Escape over an open pop-up closes that pop-up only; and a change of
    // scene already under way is not asked for again.
    if (Common::ModalWindow::AnyOpen()) return;
    auto& loader = Services::SceneLoader::Instance();
    if (loader.IsLoading()) return;
    loader.StartLoadScene();
}

}  // namespace App::Component::Level
