// The new-record badge.
#include "game/component/game/NewRecord.h"

namespace App::Component::Game {

// Keeps the badge transparent until ShowNewRecord plays its effect; without an effect, both do
// nothing.
void NewRecord::Start() {
    if (auto* effect = upRiseAnimation.Get()) effect->SetAlpha(0);
}

void NewRecord::ShowNewRecord() {
    if (auto* effect = upRiseAnimation.Get()) effect->ShowTween();
}

}  // namespace App::Component::Game
