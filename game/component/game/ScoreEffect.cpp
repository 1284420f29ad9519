// The floating score's sequence.
#include "game/component/game/ScoreEffect.h"

#include <string>

#include "engine/tween/Tweens.h"

namespace App::Component::Game {

namespace Tweens = engine::Tweens;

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
        root->AddComponent<ScoreEffect>();
        return root;
    };
}

void ScoreEffect::Awake() {
    _text = Object()->GetComponent<engine::Text>();
    _transform = Object();
}

void ScoreEffect::SetTextValue(float value) {
    // Truncated, so a rising count shows each number only once reached.
    _value = static_cast<int>(value);
    if (auto* text = _text.Get()) text->SetText(std::to_string(_value));
}

engine::Task ScoreEffect::Show(int score) {
    engine::Ref<engine::Text> text = _text;
    if (text) text->SetAlpha(0);
    _countTween.Kill();
    SetTextValue(0);
    _countTween = Tweens::ToFloat([this] { return static_cast<float>(_value); },
                                  [this](float v) { SetTextValue(v); }, static_cast<float>(score), stepTime)
                      .SetTarget(this);
    _transform->SetLocalScale({1, 1, 1});

    Tweens::LocalMoveY(_transform, 50, 0.3f).SetRelative();
    engine::Tween fade;
    if (text)
        fade = Tweens::ToFloat([text] { return text ? text->Alpha() : 1.0f; },
                               [text](float a) {
                                   if (text) text->SetAlpha(a);
                               },
                               1.0f, 0.2f)
                   .SetTarget(text);
    co_await fade.WaitForCompletion();
    co_await engine::WaitForSeconds(freezeTime);
    co_await Tweens::Scale(_transform, 0.0f, 0.2f).WaitForCompletion();
}

}  // namespace App::Component::Game
