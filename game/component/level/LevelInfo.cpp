// The level information panel.
#include "game/component/level/LevelInfo.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/data/KeyValueStore.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/component/common/Alpha.h"
#include "game/component/common/ModalWindow.h"
#include "game/component/common/Move.h"
#include "game/component/level/BoosterToggle.h"
#include "game/component/level/LevelStars.h"
#include "game/component/shop/PurchaseBooster.h"
#include "game/entity/Level.h"
#include "game/managers/DataManager.h"

namespace App::Component::Level {

using Managers::DataManager;

namespace {

// The stored pick of a booster: 1 or 0, or the default (freeze and help
// picked, x2 not) when nothing usable is stored: no value, another kind, or
// a number that is neither.
int StoredPick(const engine::KeyValueStore& store, const std::string& selectKey) {
    // A stored 5 is unusable: it reads as 0 for "select_x2" and as 1 for the other two.
    const int byDefault = selectKey == "select_x2" ? 0 : 1;
    const int value = store.GetInt(selectKey, byDefault);
    return value == 0 || value == 1 ? value : byDefault;
}

// Minutes do not roll over into hours: 75 gives "01:15" and 3600 gives "60:00".
std::string Clock(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

}  // namespace

// The panel takes no input until `Show` turns it on.
void LevelInfo::Awake() {
    _move = Object()->GetComponent<Common::Move>();
    Usable(false);
}

// These events are static, so they arrive from any booster row or pop-up, whether or not the panel
// is in view; the handlers that need a level check for one themselves.
void LevelInfo::OnEnable() {
    Listen(BoosterToggle::OnChange, &LevelInfo::SelectBooster);
    Listen(Booster::PurchaseBooster::OnBoosterPurchased, &LevelInfo::UpdateData);
    Listen(Common::ModalWindow::OnOpening, &LevelInfo::Freeze);
    Listen(Common::ModalWindow::OnClosed, &LevelInfo::UnFreeze);
}

// `_level` and `_levelStars` are set first because the update methods below read them,
// `UpdateScores` and `UpdateBoosters` without a check. `UpdateStartButton` comes last: it counts
// the switches that `UpdateBoosters` has just set.
void LevelInfo::SetData(const Entity::Level& level) {
    _level = level;
    const Entity::UserLevel& record = DataManager::Instance().GetUserLevel(level.key);
    _levelStars = level.GetStar(record.score);
    if (auto* row = stars.Get()) row->SetData(_levelStars);
    const bool timed = level.type == Entity::Level::Time;
    if (auto* clock = timeImage.Get()) clock->SetActive(timed);
    if (auto* turns = turnImage.Get()) turns->SetActive(!timed);
    if (auto* limit = limitText.Get()) {
        limit->SetAsset(timed ? timeLocalizedText : turnsLocalizedText);
        limit->SetArguments(timed ? Clock(level.time) : std::to_string(level.turn));
    }
    if (auto* title = titleText.Get()) {
        try {
            title->SetArguments(std::to_string(level.Id()));  // a key of 007 shows as 7
        } catch (const std::exception&) {
            title->SetArguments(level.key);
        }
    }
    UpdateScores();
    UpdateBoosters();
    UpdateStartButton();
}

void LevelInfo::UpdateScores() {
    const Entity::UserLevel& record = DataManager::Instance().GetUserLevel(_level->key);
    // With 2 stars the panel shows what `GetGoal` gives for the best score; with 3 it shows the
    // best score itself.
    const bool all = _levelStars >= 3;
    if (auto* caption = scoreTitleText.Get())
        caption->SetAsset(all ? recordLocalizedText : goalLocalizedText);
    if (auto* text = scoreText.Get())
        text->SetText(std::to_string(all ? record.score : _level->GetGoal(record.score)));
}

void LevelInfo::UpdateBoosters() {
    // This must be up to date before any row is set up, because setting a switch calls back into
    // `SelectBooster`, which decides by it whether to store. A 3 left from the level before would
    // let the fixed switches overwrite the player's picks.
    _countBoosters = _level->CountBoosters();
    if (auto* caption = boosterTitle.Get()) {
        const std::array<const engine::LocalizedString*, 4> captions = {
            &boosterDisableLocalizedText, &boosterOneLocalizedText, &boosterTwoLocalizedText,
            &boosterSelectLocalizedText};
        // The number of allowed boosters is the index: 0 takes the disabled caption, 3 the one for
        // choosing. The clamp keeps any other count inside the array.
        caption->SetAsset(*captions[static_cast<size_t>(std::clamp(_countBoosters, 0, 3))]);
    }
    engine::KeyValueStore& store = engine::Prefs();
    for (BoosterToggle* row : {boosterFreeze.Get(), boosterHelp.Get(), boosterX2.Get()}) {
        if (!row) continue;
        // The pick is read as an argument, before `SetData` starts switching and so storing. Each
        // row has its own key, so setting one up does not disturb the pick of the next.
        row->SetData(*_level, _countBoosters, StoredPick(store, row->SelectKey()));
    }
    // The picks now say what the switches show, stray stored values included.
    if (_countBoosters == 3)
        for (BoosterToggle* row : {boosterFreeze.Get(), boosterHelp.Get(), boosterX2.Get()})
            if (row) store.SetInt(row->SelectKey(), row->IsOn() ? 1 : 0);
}

// Runs for taps and also for the changes `SetData` makes to a row, so it may be called several
// times while `UpdateBoosters` is still at work. The start button's state in between is
// provisional; the callers of `UpdateBoosters` settle it afterwards.
void LevelInfo::SelectBooster(BoosterToggle* toggle) {
    if (!_level) return;
    // Only a choice is stored: the fixed switches of a level that allows one
    // or two boosters would otherwise wipe the picks made for the levels
    // that allow three.
    if (_countBoosters == 3) engine::Prefs().SetInt(toggle->SelectKey(), toggle->IsOn() ? 1 : 0);
    UpdateStartButton();
}

// Below 3 allowed boosters there is nothing to choose and the button works at once. With 3, the
// default picks (freeze and help on, x2 off) count 2 and enable it; 1 or 3 switches on disable it.
void LevelInfo::UpdateStartButton() {
    engine::Button* button = startButton.Get();
    if (!button) return;
    auto* group = button->Object()->GetComponent<engine::CanvasGroup>();
    bool usable = true;
    if (_countBoosters >= 3) {
        int on = 0;
        for (BoosterToggle* row : {boosterFreeze.Get(), boosterHelp.Get(), boosterX2.Get()})
            if (row && row->IsOn()) ++on;
        usable = on == 2;
    }
    button->interactable = usable;
    if (group) group->alpha = usable ? 1.0f : 0.7f;
}

bool LevelInfo::StartEnabled() const {
    engine::Button* button = startButton.Get();
    return button && button->interactable;
}

// The event's arguments are not needed: the rows read the stock afresh, and the switches come back
// from the stored picks, so a purchase does not change the choice.
void LevelInfo::UpdateData(const std::string& /*key*/, int /*count*/, int /*all*/) {
    if (!_level) return;
    UpdateBoosters();
    UpdateStartButton();
}

void LevelInfo::Show() {
    // A hide still under way has to be stopped first; otherwise it would run on to its end, mark
    // the panel as not shown and raise `OnClosed` over the reopened panel.
    StopCoroutine(_hiding);
    _isShown = true;
    Usable(true);
    if (_move) _move->Show();
    Shade(true);
    // Raised as the slide begins, not when the panel has arrived.
    OnOpened();
}

void LevelInfo::Hide() {
    // `_isShown` stays true until the slide out has ended, so the running coroutine is checked
    // too; a second call meanwhile does not start another slide or raise `OnClosed` twice.
    if (!_isShown || _hiding.IsRunning()) return;
    _hiding = StartCoroutine(HideSequence(), "level info hide");
}

// Input is cut off at once, but the panel counts as shown until the slide is over. Without a
// `Move` there is nothing to wait for and it closes straight away.
engine::Task LevelInfo::HideSequence() {
    Shade(false);
    Usable(false);
    if (_move) {
        _move->Hide();
        co_await _move->hideTween.WaitForCompletion();
    }
    _isShown = false;
    OnClosed();
}

// Taps are blocked or let through at once, while the dimming itself takes its time to fade.
void LevelInfo::Shade(bool on) {
    Common::Alpha* dim = shade.Get();
    if (!dim) return;
    if (auto* group = dim->Object()->GetComponent<engine::CanvasGroup>()) {
        group->blocksRaycasts = on;
        group->interactable = on;
    }
    // Stops the fade before, so that a showing and a hiding one do not both work on the same
    // dimming.
    StopCoroutine(_shading);
    _shading = StartCoroutine(on ? dim->Show() : dim->Hide(), "level info shade");
}

void LevelInfo::Usable(bool on) {
    // Out of view, nothing of the panel can be pressed or reached by the keys.
    if (auto* group = Object()->GetComponent<engine::CanvasGroup>()) group->interactable = on;
}

void LevelInfo::SaveOpenLevel() {
    // Before the first `SetData` there is no level, and the data store keeps the one it has.
    if (_level) DataManager::Instance().startLevel = *_level;
}

void LevelInfo::Update() {
    auto* input = engine::Engine::Current().Find<engine::Input>();
    // `_isFreeze` follows the pop-ups' opening and closing events, while `AnyOpen` below asks for
    // the state at this moment; Escape closes the panel only when neither reports a pop-up.
    if (!input || !input->EscapeDown() || !_isShown || _isFreeze) return;
    if (Common::ModalWindow::AnyOpen()) return;
    Hide();
}

}  // namespace App::Component::Level
