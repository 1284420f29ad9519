// The main panel's fades.
#include "game/component/mainmenu/MainMenu.h"

#include "engine/ui/CanvasGroup.h"
#include "game/component/common/Alpha.h"
#include "game/component/mainmenu/AbstractWindow.h"

namespace App::Component::MainMenu {

namespace {

// Two coroutines share one handle, _running, so starting either stops the other wherever it
// stands. A window's OnClosed event starts Open, which waits, makes the panel usable, fades it in
// and raises OnOpened; Close cuts the input off first, then raises its own event and fades out.
constexpr float kOpenDelay = 0.3f;

}  // namespace

void MainMenu::OnEnable() {
    Listen(AbstractWindow::OnClosed, &MainMenu::OpenWindow);
}

void MainMenu::OpenWindow() {
    _up = true;
    if (_running) StopCoroutine(_running);
    _running = StartCoroutine(Open(), "MainMenu.Open");
}

void MainMenu::CloseWindow() {
    _up = false;
    if (_running) StopCoroutine(_running);
    _running = StartCoroutine(Close(), "MainMenu.Close");
}

void MainMenu::SetUsable(bool usable) {
    if (auto* group = Object()->GetComponent<engine::CanvasGroup>()) group->interactable = usable;
}

engine::Task MainMenu::Open() {
    co_await engine::WaitForSeconds(kOpenDelay);
    // Usable from the start of the fade in, not its end. A Close during the 0.3 s wait stops the
    // coroutine before this line.
    SetUsable(true);
    if (auto* fade = alpha.Get()) {
        engine::Task show = fade->Show();
        co_await show;
    }
    OnOpened();
}

engine::Task MainMenu::Close() {
    // At once: a second tap during the fade must not open a second window.
    SetUsable(false);
    OnClosed();
    if (auto* fade = alpha.Get()) {
        engine::Task hide = fade->Hide();
        co_await hide;
    }
}

}  // namespace App::Component::MainMenu
