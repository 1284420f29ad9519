// The floating score's sequence.
#include "game/component/game/ScoreEffect.h"

#include "engine/tween/Tweens.h"

namespace App::Component::Game {

namespace Tweens = engine::Tweens;
using App::Component::Common::Counter;

std::function<engine::SceneObject*()> ScoreEffect::Design() {
    return []() -> engine::SceneObject* {
        auto* root = engine::SceneObject::Create("ScoreEffect");
        root->SetActive(false);
        auto& rect = root->EnsureRect();
        rect.sizeDelta = {260, 100};
        auto* text = root->AddComponent<engine::Text>("0", 64);
        text->bold = true;
        text->wrap = false;
        text->raycastTarget = false;
        text->color = engine::Color::Hex(0xFFD45A);
        auto* counter = root->AddComponent<Counter>();
        counter->stepTime = 0.3f;
        root->AddComponent<ScoreEffect>();
        return root;
    };
}

void ScoreEffect::Awake() {
    _text = Object()->GetComponent<engine::Text>();
    _counter = Object()->GetComponent<Counter>();
    _transform = Object();
}

engine::Task ScoreEffect::Show(int score) {
    engine::Ref<engine::Text> text = _text;
    if (text) text->SetAlpha(0);
    if (auto* counter = _counter.Get()) {
        counter->SetTextValue(0);
        counter->SetValue(score);
    }
    _transform->SetLocalScale({1, 1, 1});

    Tweens::LocalMoveY(_transform, 50, 0.3f).SetRelative();
    engine::Tween fade;
    if (text) fade = Tweens::Fade(text.Get(), 1.0f, 0.2f);
    engine::Wait faded = fade.WaitForCompletion();
    co_await faded;
    co_await engine::WaitForSeconds(freezeTime);
    engine::Tween shrink = Tweens::Scale(_transform, 0.0f, 0.2f);
    co_await shrink.WaitForCompletion();
}

}  // namespace App::Component::Game
