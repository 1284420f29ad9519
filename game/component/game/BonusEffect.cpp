// The rising "+n" of the multiplier.
#include "game/component/game/BonusEffect.h"

#include <string>

#include "engine/i18n/Localization.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace App::Component::Game {

namespace Tweens = engine::Tweens;

// Builds the pooled multiplier label and plays one showing of it. Design adds the text before the
// component, and Awake finds it there for Show. Show ends only after the label has shrunk to
// nothing, so whoever waits for it knows when the label is free again.
std::function<engine::SceneObject*()> BonusEffect::Design() {
    return []() -> engine::SceneObject* {
        auto* root = engine::SceneObject::Create("BonusEffect");
        root->SetActive(false);
        root->EnsureRect().sizeDelta = {200, 90};
        auto* text = root->AddComponent<engine::Text>("+1", 60);
        text->bold = true;
        text->wrap = false;
        text->raycastTarget = false;
        text->color = engine::Color::Hex(0x39E0C8);
        root->AddComponent<BonusEffect>();
        return root;
    };
}

void BonusEffect::Awake() {
    _text = Object()->GetComponent<engine::Text>();
}

engine::Task BonusEffect::Show(float value) {
    engine::Ref<engine::Text> text = _text;
    if (text) {
        text->SetAlpha(0);
        text->SetText("+" + engine::Localization::Instance().FormatNumber(value));
    }
    // An earlier showing ended at scale 0, so a reused label would stay invisible without this.
    Object()->SetLocalScale({1, 1, 1});

    // Not awaited: the rise takes 0.3 s and the fade 0.2 s, so the last 0.1 s of the rise falls
    // into the freeze wait.
    Tweens::LocalMoveY(Object(), 25, 0.3f).SetRelative();
    engine::Tween fade;
    if (text) fade = Tweens::Fade(text.Get(), 1.0f, 0.2f);
    co_await fade.WaitForCompletion();
    co_await engine::WaitForSeconds(freezeTime);
    co_await Tweens::Scale(Object(), 0.0f, 0.2f).WaitForCompletion();
}

}  // namespace App::Component::Game
