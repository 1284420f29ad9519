// Canvas group fades on real time.
#include "game/component/common/Alpha.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace App::Component::Common {

void Alpha::Awake() {
    _group = Object()->GetComponent<engine::CanvasGroup>();
}

engine::CanvasGroup* Alpha::Group() {
    // Looked up on use too: a window may be faded before its first activation.
    if (!_group) _group = Object()->GetComponent<engine::CanvasGroup>();
    return _group.Get();
}

engine::Task Alpha::Show() {
    engine::Tween fade = FadeTo(1);
    co_await fade.WaitForCompletion();
}

engine::Task Alpha::Hide() {
    if (!Group() || Group()->alpha == 0) co_return;
    engine::Tween fade = FadeTo(0);
    co_await fade.WaitForCompletion();
}

void Alpha::SetAlpha(float alpha) {
    _fade.Kill();
    if (auto* group = Group()) group->alpha = alpha;
}

void Alpha::OnDisable() {
    // Hidden while disabled; a fade under way would otherwise go on writing.
    SetAlpha(0);
}

engine::Tween Alpha::FadeTo(float alpha) {
    _fade.Kill();
    engine::CanvasGroup* group = Group();
    if (!group) return {};
    _fade = engine::Tweens::ToFloat([group] { return group->alpha; }, [group](float a) { group->alpha = a; },
                                    alpha, kFadeTime)
                .SetUnscaled()
                .SetTarget(group);
    return _fade;
}

}  // namespace App::Component::Common
