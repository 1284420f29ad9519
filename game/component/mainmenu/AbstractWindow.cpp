// The menu windows' opening, closing and Escape.
#include "game/component/mainmenu/AbstractWindow.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/component/common/Alpha.h"
#include "game/component/common/ModalWindow.h"
#include "game/component/common/Utility.h"

namespace App::Component::MainMenu {

namespace {

constexpr float kOpenDelay = 0.3f;

}  // namespace

void AbstractWindow::Awake() {}

void AbstractWindow::Start() {
    // Every window starts hidden and centred. A window opened before its
    // first frame (a button pressed at once, a test) stays open.
    Object()->SetLocalPosition({0, 0, Object()->LocalPosition().z});
    if (!_shown) {
        if (auto* fade = alpha.Get()) fade->SetAlpha(0);
        Object()->SetActive(false);
    }
}

bool AbstractWindow::BackPressed() {
    return engine::Engine::Current().Get<engine::Input>().EscapeDown() && !Common::ModalWindow::AnyOpen();
}

void AbstractWindow::Update() {
    if (BackPressed()) CloseWindow();
}

void AbstractWindow::OnDisable() {
    // Deactivated from outside (a scene change): the sequences end with the
    // component, and the window counts as closed.
    _shown = false;
    _closing = false;
}

void AbstractWindow::OpenWindow() {
    _shown = true;
    _closing = false;
    Object()->SetActive(true);
    if (_running) StopCoroutine(_running);
    _running = StartCoroutine(Open(), "AbstractWindow.Open");
}

void AbstractWindow::CloseWindow() {
    if (!_shown || _closing || !Object()->ActiveInHierarchy()) return;
    _closing = true;
    if (_running) StopCoroutine(_running);
    _running = StartCoroutine(Close(), "AbstractWindow.Close");
}

engine::Task AbstractWindow::Open() {
    OnOpening();
    co_await engine::WaitForSeconds(kOpenDelay);
    if (auto* fade = alpha.Get()) {
        engine::Task show = fade->Show();
        co_await show;
    }
    OnOpened();
}

engine::Task AbstractWindow::Close() {
    OnClosed();
    if (auto* fade = alpha.Get()) {
        engine::Task hide = fade->Hide();
        co_await hide;
    }
    _closing = false;
    _shown = false;
    Object()->SetActive(false);
}

}  // namespace App::Component::MainMenu
