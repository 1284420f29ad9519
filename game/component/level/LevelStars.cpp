// The row of three stars.
#include "game/component/level/LevelStars.h"

namespace App::Component::Level {

void LevelStars::Start() {
    Clear();
}

void LevelStars::Clear() {
    for (auto& s : stars)
        if (s) s->Hide();
}

void LevelStars::SetData(int star) {
    Clear();
    for (int i = 0; i < star && i < 3; ++i) {
        Common::UpRiseAnimation* s = stars[static_cast<size_t>(i)].Get();
        if (!s) continue;
        // At rest: its own size and fully visible, whatever a drop left.
        engine::SceneObject* o = s->Object();
        o->SetLocalScale({1, 1, o->LocalScale().z});
        s->SetAlpha(1);
        s->Show();
    }
}

void LevelStars::ShowStar(int star) {
    if (star < 1 || star > 3) return;
    if (auto* s = stars[static_cast<size_t>(star - 1)].Get()) s->ShowTween();
}

}  // namespace App::Component::Level
