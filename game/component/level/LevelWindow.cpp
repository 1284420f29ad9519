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
#include "game/services/LevelCatalogue.h"
#include "game/services/SceneLoader.h"

namespace App::Component::Level {

using Entity::UserLevel;
using Managers::DataManager;

namespace {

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
    _buttons.clear();
    const int nextLevel = TakeInt(NextLevelKey);
    // The view asks for a page's buttons when it comes into sight.
    panel->pageFiller = [self = engine::Ref<LevelWindow>(this)](int page, engine::SceneObject* panelObject) {
        if (LevelWindow* window = self.Get()) window->FillPage(page, panelObject);
    };

    DataManager& data = DataManager::Instance();
    _seenVersion = Services::LevelCatalogue::Current().Version();
    const int count = Walk();
    for (int i = 0; i < count; ++i) AddLevel();
    panel->AddPanels(_pageCount);
    if (nextLevel > 0 && nextLevel <= _levelCount) {
        // A generated level still on its way opens once it is there.
        if (data.FindLevel(nextLevel))
            StartOpening(nextLevel);
        else
            _pendingOpening = nextLevel;
        Services::LevelCatalogue::Current().Want(nextLevel, true);
    }

    int page = engine::Prefs().GetInt(Common::ScrollPanel::LastPageKey, 1);
    if (page < 1 || page > _pageCount) page = 1;
    panel->SetStartPage(page);
    WantInSight();
}

void LevelWindow::StartOpening(int id) {
    Common::ScrollPanel* panel = scrollPanel.Get();
    UserLevel& record = DataManager::Instance().GetUserLevel(std::to_string(id));
    if (!panel || record.score != 0 || !record.isOpen) return;
    // The level just earned is drawn locked, and unlocks in its opening: its
    // page is made (or drawn again) now, while its record says locked.
    const int page = Pages(id, _pageSize);
    const size_t index = static_cast<size_t>(id - 1);
    record.isOpen = false;
    if (panel->PageFilled(page))
        Redraw(index);
    else
        panel->FillPage(page);
    record.isOpen = true;
    engine::Ref<LevelButton> button = _buttons[index];
    if (!button) return;
    _earning = id;
    StartCoroutine(ActivateLevel(button, id, page), "open earned level");
}

int LevelWindow::Walk() {
    DataManager& data = DataManager::Instance();
    const Entity::Level* previous = nullptr;
    UserLevel* previousRecord = nullptr;
    for (const Entity::Level& level : data.Levels()) {
        UserLevel& record = data.GetUserLevel(level.key);
        record.isOpen = !previous || record.score > 0 ||
                        (previousRecord->isOpen && previous->GetStar(previousRecord->score) > 0);
        previous = &level;
        previousRecord = &record;
    }
    int shown = static_cast<int>(data.Levels().size());
    // The generated levels, once the last shipped one is open: up to the page
    // after the furthest open level's. A level not balanced yet opens nothing
    // after it (but its own score opens it).
    auto& catalogue = Services::LevelCatalogue::Current();
    if (!previousRecord || !previousRecord->isOpen) return shown;
    shown = std::min(Services::LevelCatalogue::kLastLevel, (Pages(shown, _pageSize) + 1) * _pageSize);
    for (int id = catalogue.First(); id <= shown && catalogue.IsGenerated(id); ++id) {
        UserLevel& record = data.GetUserLevel(std::to_string(id));
        record.isOpen = record.score > 0 ||
                        (previousRecord->isOpen && previous && previous->GetStar(previousRecord->score) > 0);
        if (record.isOpen)
            shown = std::max(shown, std::min(Services::LevelCatalogue::kLastLevel,
                                             (Pages(id, _pageSize) + 1) * _pageSize));
        previous = catalogue.Find(id);
        previousRecord = &record;
    }
    return shown;
}

void LevelWindow::AddLevel() {
    ++_levelCount;
    _pageCount = Pages(_levelCount, _pageSize);
    _buttons.emplace_back();
}

void LevelWindow::FillPage(int page, engine::SceneObject* panel) {
    _panel = panel;
    const size_t from = static_cast<size_t>(page - 1) * static_cast<size_t>(_pageSize);
    const size_t to = std::min(_buttons.size(), from + static_cast<size_t>(_pageSize));
    for (size_t i = from; i < to; ++i)
        _buttons[i] = engine::Ref<LevelButton>(AddLevelButton(static_cast<int>(i) + 1));
}

LevelButton* LevelWindow::AddLevelButton(int id) {
    if (!levelButton || !_panel) return nullptr;
    engine::SceneObject* copy = levelButton();
    copy->SetParent(_panel);
    auto* button = copy->GetComponent<LevelButton>();
    if (!button) return nullptr;
    DataManager& data = DataManager::Instance();
    if (const Entity::Level* level = data.FindLevel(id))
        button->SetData(*level, data.GetUserLevel(level->key));
    else
        button->SetComing(id);
    return button;
}

void LevelWindow::Redraw(size_t index) {
    LevelButton* button = index < _buttons.size() ? _buttons[index].Get() : nullptr;
    const int id = static_cast<int>(index) + 1;
    if (!button || id == _earning) return;
    DataManager& data = DataManager::Instance();
    if (const Entity::Level* level = data.FindLevel(id))
        button->SetData(*level, data.GetUserLevel(level->key));
    else
        button->SetComing(id);
}

void LevelWindow::WantInSight() {
    Common::ScrollPanel* panel = scrollPanel.Get();
    if (!panel) return;
    const auto sight = panel->PagesInSight();
    if (sight == _wantedSight) return;
    _wantedSight = sight;
    auto& catalogue = Services::LevelCatalogue::Current();
    // Backwards, each in front: the first level in sight comes first.
    for (int id = std::min(sight.second * _pageSize, _levelCount); id > (sight.first - 1) * _pageSize; --id)
        catalogue.Want(id, true);
    const int next = sight.second + 1;
    for (int id = (next - 1) * _pageSize + 1; id <= std::min(next * _pageSize, _levelCount); ++id)
        catalogue.Want(id);
}

void LevelWindow::Refresh() {
    Common::ScrollPanel* panel = scrollPanel.Get();
    if (!panel) return;
    const int pagesBefore = _pageCount;
    const int count = Walk();
    while (_levelCount < count) AddLevel();
    if (_pageCount > pagesBefore) panel->AddPanels(_pageCount - pagesBefore);
    for (size_t i = 0; i < _buttons.size(); ++i) Redraw(i);
    if (_pendingOpening != 0 && DataManager::Instance().FindLevel(_pendingOpening)) {
        StartOpening(std::exchange(_pendingOpening, 0));
    }
    _wantedSight = {0, -1};
    WantInSight();
}

engine::Task LevelWindow::ActivateLevel(engine::Ref<LevelButton> button, int id, int page) {
    co_await engine::WaitForSeconds(0.3f);
    if (!button) co_return;
    OpenButtonLevel(button.Get(), page);
    _earning = 0;
    if (TakeInt(OpenLevelKey) != id) co_return;
    co_await engine::WaitForSeconds(1.0f);
    // Looked up now: the catalogue's entries are not kept across frames.
    if (const Entity::Level* level = DataManager::Instance().FindLevel(id)) OpenLevelInfo(*level);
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
    if (Services::LevelCatalogue::Current().Version() != _seenVersion) {
        _seenVersion = Services::LevelCatalogue::Current().Version();
        Refresh();
    } else {
        WantInSight();
    }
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
