// The booster button: stock, activation and the per-turn countdown.
#include "game/component/booster/Booster.h"

#include <iostream>
#include <stdexcept>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/managers/DataManager.h"
#include "game/managers/EventManager.h"
#include "game/managers/GameManager.h"
#include "game/services/logger/Events.h"

namespace App::Component::Game {

using Managers::DataManager;
using Managers::GameManager;

// Runs one booster button from the player's stock and a turn counter. The key made from the type
// finds both the catalogue record and the stock entry. Start reads how many turns an activation
// lasts; Activate spends one booster and loads that number into the counter, and NextStep takes
// one off per turn until the button can be tapped again. The stock itself stays in DataManager and
// is reread for the badge after a change made here.
std::string Booster::GetBoosterKey(TypeList type) {
    switch (type) {
        case TypeList::Freeze:
            return "freeze";
        case TypeList::Help:
            return "help";
        case TypeList::X2:
            return "x2";
    }
    throw std::runtime_error("Booster not found");
}

void Booster::Awake() {
    _button = Object()->GetComponent<engine::Button>();
}

void Booster::Start() {
    if (!_button) _button = Object()->GetComponent<engine::Button>();
    const auto* record = DataManager::Instance().GetBooster(Key());
    _known = record != nullptr;
    if (!_known)
        std::cerr << "Booster button: the booster catalogue has no booster \"" << Key()
                  << "\"; the button stays off\n";
    _disableStep = _known ? record->numberOfUses : 0;
    Enable();
    // Has to follow Enable(), which turns the button on whether or not the key is known.
    if (!_known && _button) _button->interactable = false;
    UpdateCount();
}

void Booster::Activate() {
    // No activation while a pair is being resolved, during a tutorial,
    // before play or after the end.
    auto* manager = GameManager::instance.Get();
    if (!manager || manager->GetStatus() != GameManager::StatusList::Start) return;
    if (!_known || IsActive()) return;

    std::string key = Key();
    auto& data = DataManager::Instance();
    if (data.GetUserBooster(key).count != 0) {
        Managers::EventManager::Instance().Logger().LogEvent(Services::Logger::Events::BoosterUse,
                                                             "booster_key", key);
        data.UseBooster(key);
        UpdateCount();
        Disable();
        // Raised last, so listeners find the stock already reduced and the countdown loaded.
        OnActivated(this);
    } else {
        OnActivateFailed(key);
    }
}

void Booster::NextStep() {
    // With numberOfUses 3 the counter goes 3, 2, 1, 0 and the third call re-enables the button. On
    // an idle button it dips to -1 and Enable() resets it to 0.
    --_step;
    if (_step <= 0)
        Enable();
    else
        Fill();
}

void Booster::Add() {
    if (!_known) return;
    DataManager::Instance().AddBooster(Key(), 1);
    UpdateCount();
}

void Booster::Enable() {
    _step = 0;
    if (_button) _button->interactable = true;
    Fill();
}

void Booster::Disable() {
    _step = _disableStep;
    if (_button) _button->interactable = false;
    Fill();
}

void Booster::Fill() {
    // With 2 of 3 turns left the fill is about 0.67; without the casts integer division would give
    // 0. A turn count of 0 skips the division.
    if (auto* image = disableImage.Get())
        image->SetFillAmount(_disableStep > 0 ? static_cast<float>(_step) / static_cast<float>(_disableStep)
                                              : 0.0f);
}

void Booster::UpdateCount() {
    int count = _known ? DataManager::Instance().GetUserBooster(Key()).count : 0;
    if (auto* badge = counter.Get()) badge->SetActive(count > 0);
    if (auto* text = countText.Get()) text->SetText(std::to_string(count));
}

}  // namespace App::Component::Game
