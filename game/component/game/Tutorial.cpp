// The tutorial overlay: its texts, showing a step and hiding.
#include "game/component/game/Tutorial.h"

#include <stdexcept>

#include "engine/i18n/LocalizedText.h"
#include "engine/ui/Button.h"
#include "game/component/common/Fader.h"
#include "game/managers/EventManager.h"
#include "game/managers/GameManager.h"
#include "game/managers/TutorialManager.h"
#include "game/services/logger/Events.h"

namespace App::Component::Game {

using Managers::GameManager;
using Managers::TutorialManager;

void Tutorial::Awake() {
    Object()->SetActive(false);
}

const engine::LocalizedString& Tutorial::GetLocalizedText(TutorialType type, int step) const {
    switch (type) {
        case TutorialType::Search:
            if (step == 1) return tutorialSelectStep1;
            if (step == 2) return tutorialSelectStep2;
            if (step == 3) return tutorialSelectStep3;
            break;
        case TutorialType::Time:
            return tutorialTypeTime;
        case TutorialType::Fail:
            return tutorialSelectFail;
        case TutorialType::Bonus:
            return tutorialBonusTimer;
        case TutorialType::Freeze:
            return tutorialBoosterFreeze;
        case TutorialType::Help:
            return tutorialBoosterHelp;
        case TutorialType::X2:
            return tutorialBoosterX2;
        case TutorialType::None:
            break;
    }
    throw std::runtime_error("Tutorial not found");
}

void Tutorial::ListenToBackdrop(bool on) {
    Common::Fader* backdrop = fader.Get();
    if (!on || !backdrop || !backdrop->button) {
        _backdropTap.Reset();
        return;
    }
    // Never twice: a new subscription replaces the last, so one tap does not end two steps.
    _backdropTap = backdrop->Clicks().Subscribe(this, &Tutorial::Hide);
}

void Tutorial::CanHide(bool can) {
    _canHide = can;
    ListenToBackdrop(can);
}

engine::Task Tutorial::StartTutorial(TutorialType type, int step) {
    // The text first: a step without one changes nothing.
    const engine::LocalizedString& text = GetLocalizedText(type, step);
    Managers::EventManager::Instance().Logger().LogEvent(Services::Logger::Events::TutorialType,
                                                         "tutorial_type", Managers::TutorialTypeName(type));
    if (auto* manager = GameManager::instance.Get()) manager->StartTutorial();
    if (auto* backdrop = fader.Get()) {
        if (_canHide) backdrop->ShowText();
        backdrop->Show();
    }
    if (auto* display = tutorialText.Get()) display->SetAsset(text);
    Object()->SetAsLastSibling();
    Object()->SetActive(true);
    _shown = true;
    // The overlay holds the clock itself too, so that nothing timed on it
    // moves while a text shows, with or without a game manager.
    if (!_hold) _hold = HoldClock("tutorial " + Managers::TutorialTypeName(type));
    co_await engine::NextFrame();
}

void Tutorial::Hide() {
    if (!_shown) return;
    _shown = false;
    if (auto* manager = TutorialManager::instance.Get()) manager->Revert();
    if (auto* backdrop = fader.Get()) backdrop->Hide();
    ListenToBackdrop(false);  // the backdrop dropped it already, unless it is gone
    _canHide = false;
    _hold.Release();
    Object()->SetActive(false);
    if (auto* manager = GameManager::instance.Get()) manager->StopTutorial();
}

void Tutorial::OnPointerDown(const engine::PointerEventData&) {
    if (_canHide) Hide();
}

void Tutorial::OnDisable() {
    // Put away with its scene: no listener stays on a backdrop that outlives it.
    if (_shown) ListenToBackdrop(false);
    _shown = false;
}

}  // namespace App::Component::Game
