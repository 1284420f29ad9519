// The pop-up ruby counter.
#include "game/component/shop/ModalRubyCount.h"

#include "game/component/common/Alpha.h"
#include "game/component/common/ModalWindow.h"

namespace App::Component::Common {

// Starts the counter transparent, then lets two listeners attached on enabling run the Alpha's
// fades as coroutines; without an Alpha, the fades are skipped.
void ModalRubyCount::Awake() {
    _alpha = Object()->GetComponent<Alpha>();
    if (auto* alpha = Fade()) alpha->SetAlpha(0);
}

// Looks again while the reference is empty, so an Alpha added after Awake is still found; callers
// must expect nullptr.
Alpha* ModalRubyCount::Fade() {
    if (!_alpha) _alpha = Object()->GetComponent<Alpha>();
    return _alpha.Get();
}

void ModalRubyCount::OnEnable() {
    Listen(ModalWindow::OnOpening, &ModalRubyCount::ShowCount);
    Listen(ModalWindow::OnClosing, &ModalRubyCount::HideCount);
}

void ModalRubyCount::ShowCount() {
    if (auto* alpha = Fade()) StartCoroutine(alpha->Show(), "ruby count show");
    Object()->SetAsLastSibling();
}

void ModalRubyCount::HideCount() {
    if (auto* alpha = Fade()) StartCoroutine(alpha->Hide(), "ruby count hide");
}

}  // namespace App::Component::Common
