// The exit question.
#include "game/component/mainmenu/ExitWindow.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/component/common/ModalWindow.h"
#include "game/component/mainmenu/MainMenu.h"
#include "game/managers/EventManager.h"
#include "game/services/logger/Events.h"

namespace App::Component::MainMenu {

// Asks the exit question through the ModalWindow on the same object. The main panel's events
// switch _canShow, a pop-up's closing sets _isHidden, and Update shows the question on Escape when
// both allow it. Without a ModalWindow, Update does nothing.
void ExitWindow::Awake() {
    _modalWindow = Object()->GetComponent<Common::ModalWindow>();
}

void ExitWindow::OnEnable() {
    Listen(MainMenu::OnOpened, &ExitWindow::Open);
    Listen(MainMenu::OnClosed, &ExitWindow::Close);
    // The event belongs to the class, so another pop-up's closing sets _isHidden too.
    Listen(Common::ModalWindow::OnClosed, &ExitWindow::SetHidden);
}

void ExitWindow::Update() {
    if (!_isHidden || !_canShow || !_modalWindow) return;
    if (Common::ModalWindow::AnyOpen()) return;
    if (!engine::Engine::Current().Get<engine::Input>().EscapeDown()) return;
    _modalWindow->Show();
    _isHidden = false;
}

void ExitWindow::Quit() {
    Managers::EventManager::Instance().Logger().LogEvent(Services::Logger::Events::AppExit);
    engine::Engine::Current().Quit();
}

}  // namespace App::Component::MainMenu
