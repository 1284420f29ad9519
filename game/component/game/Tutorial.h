// The tutorial overlay of the level scene: one text box over the shared
// dimming backdrop while the game clock stands still. The tutorial manager
// picks the tutorial, its step and where the box stands; the overlay picks
// the text, logs the step ("tutorial_step" with its "tutorial_type"), puts
// the game manager into its tutorial status and holds the clock, and hides
// when the player taps it, the backdrop or Escape, if the step allows it.
//
// Showing: `StartTutorial(type, step)` (a timed sequence) shows the backdrop
// (with its "tap to continue" hint when a tap ends the step), sets the text,
// draws the box above its siblings and activates it; each step of the
// search tutorial runs it again over the open box. A type and step with no
// text ("Tutorial not found") change nothing. Hiding: the tutorial manager
// puts lifted elements back, the backdrop and the box go, and play resumes.
//
// Without a backdrop the box still shows, holds the clock and takes taps.
// The box starts hidden: its object is deactivated when it wakes.
#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/i18n/LocalizedString.h"
#include "engine/input/IPointerHandler.h"
#include "game/managers/TutorialType.h"

namespace engine {
class LocalizedText;
}

namespace App::Component::Common {
class Fader;
}

namespace App::Component::Game {

class Tutorial : public engine::Component, public engine::IPointerHandler {
  public:
    using TutorialType = App::Managers::TutorialType;

    // Settings.
    engine::Ref<Common::Fader> fader;
    engine::Ref<engine::LocalizedText> tutorialText;
    engine::LocalizedString tutorialSelectStep1{"Localization/tutorial.select.step1"};
    engine::LocalizedString tutorialSelectStep2{"Localization/tutorial.select.step2"};
    engine::LocalizedString tutorialSelectStep3{"Localization/tutorial.select.step3"};
    engine::LocalizedString tutorialSelectFail{"Localization/tutorial.select.fail"};
    engine::LocalizedString tutorialTypeTime{"Localization/tutorial.type.time"};
    engine::LocalizedString tutorialBonusTimer{"Localization/tutorial.bonus.timer"};
    engine::LocalizedString tutorialBoosterHelp{"Localization/tutorial.booster.help"};
    engine::LocalizedString tutorialBoosterFreeze{"Localization/tutorial.booster.freeze"};
    engine::LocalizedString tutorialBoosterX2{"Localization/tutorial.booster.x2"};

    // Shows a step; throws std::runtime_error "Tutorial not found" for a
    // type and step without a text, before anything changes.
    engine::Task StartTutorial(TutorialType type, int step);
    // Whether a tap ends the step; with `can`, a tap on the backdrop (or
    // Escape) ends it too.
    void CanHide(bool can);
    bool CanHide() const { return _canHide; }
    void Hide();
    bool IsShown() const { return _shown; }

    const engine::LocalizedString& GetLocalizedText(TutorialType type, int step) const;

    void OnPointerDown(const engine::PointerEventData& data) override;
    bool HandlesPointerEvent(engine::PointerEvent e) const override {
        return e == engine::PointerEvent::Down;
    }

  protected:
    void Awake() override;
    void OnDisable() override;

  private:
    void ListenToBackdrop(bool on);

    bool _canHide = false;
    bool _shown = false;
    engine::Subscription _backdropTap;  // the backdrop's click, while a step may end
    engine::ClockHold _hold;
};

}  // namespace App::Component::Game
