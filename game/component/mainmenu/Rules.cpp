// The rules' show and its skipping.
#include "game/component/mainmenu/Rules.h"

#include "engine/core/Engine.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/input/Input.h"
#include "game/component/common/ModalWindow.h"
#include "game/component/common/PrintText.h"
#include "game/component/common/ShakeScale.h"
#include "game/managers/EventManager.h"
#include "game/services/logger/Events.h"

namespace App::Component::MainMenu {

void Rules::OnEnable() {
    AbstractWindow::OnEnable();
    Listen(AbstractWindow::OnOpening, &Rules::Opening);
    Listen(AbstractWindow::OnOpened, &Rules::Opened);
}

void Rules::OnDisable() {
    _sequence.Kill();
    AbstractWindow::OnDisable();
}

// The events belong to every window: only this one's own opening counts.
void Rules::Opening() {
    if (IsShown() && !IsClosing()) Hide();
}

void Rules::Opened() {
    if (IsShown() && !IsClosing()) Show();
}

void Rules::Hide() {
    _sequence.Kill();
    if (auto* text = rulesText.Get()) {
        // The whole text again (in the current language) before it is typed:
        // a show cut short must not leave the next one a part of it.
        if (auto* localized = text->Object()->GetComponent<engine::LocalizedText>()) localized->Refresh();
        text->Clear();
    }
    if (auto* picture = rulesImage.Get()) picture->Hide();
    if (auto* button = backButton.Get()) button->Hide();
}

void Rules::Show() {
    Hide();
    Managers::EventManager::Instance().Logger().LogEvent(Services::Logger::Events::OpenRules);
    _sequence = engine::TweenSequence::Create();
    if (auto* text = rulesText.Get()) _sequence.Append(text->Print());
    if (auto* picture = rulesImage.Get()) _sequence.Append(picture->Shake());
    if (auto* button = backButton.Get()) _sequence.Append(button->Shake());
    _sequence.SetTarget(this);
}

void Rules::Complete() {
    if (_sequence.IsActive()) _sequence.Complete();
}

void Rules::Update() {
    // Enter or Space, the keyboard's tap, completes the show as a tap does:
    // while it runs the window has nothing yet for the focus to land on.
    auto& input = engine::Engine::Current().Get<engine::Input>();
    if (_sequence.IsActive() && !Common::ModalWindow::AnyOpen() &&
        (input.KeyWentDown(engine::Key::Enter) || input.KeyWentDown(engine::Key::Space))) {
        Complete();
        return;
    }
    if (!BackPressed()) return;
    if (_sequence.IsActive())
        Complete();
    else
        CloseWindow();
}

void Rules::OnPointerClick(const engine::PointerEventData&) {
    Complete();
}

}  // namespace App::Component::MainMenu
