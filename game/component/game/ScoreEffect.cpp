// The floating score's sequence.
#include "game/component/game/ScoreEffect.h"

#include "engine/tween/Tweens.h"

namespace App::Component::Game {

namespace Tweens = engine::Tweens;
using App::Component::Common::Counter;

// Builds a floating score label and plays its one showing. Design returns a factory that makes an
// inactive object with a plate, a number and a counter; once active, Awake finds the parts and
// notes the plate's own alpha. Show then starts the count and the rise, waits for the fade-in and
// the stay, and completes once the label has shrunk to nothing.
std::function<engine::SceneObject*()> ScoreEffect::Design() {
    return []() -> engine::SceneObject* {
        auto* root = engine::SceneObject::Create("ScoreEffect");
        // Inactive while it is being built, so that Awake finds the children and `plate` already
        // in place.
        root->SetActive(false);
        root->EnsureRect().sizeDelta = {260, 100};
        // The plate first, so that the number is drawn over it: a dark pill
        // (the palette's ink) whose rounded ends keep their shape.
        auto* plateObject = engine::SceneObject::Create("Plate", root);
        plateObject->EnsureRect().sizeDelta = {200, 88};
        auto* pill = plateObject->AddComponent<engine::Image>();
        pill->sprite = "Sprites/Ui/button_pill";
        pill->color = engine::Color::Hex(0x262D4D, 0.92f);
        // Picture and border shrink by the same factor, 88/136, to match the plate's height of 88:
        // the 64 border becomes about 41.
        pill->sliceSpriteSize = engine::Vec2{384, 136} * (88.0f / 136.0f);
        pill->sliceBorder = engine::Vec2{64, 0} * (88.0f / 136.0f);
        pill->raycastTarget = false;
        auto* number = engine::SceneObject::Create("Number", root);
        number->EnsureRect().sizeDelta = {260, 100};
        auto* text = number->AddComponent<engine::Text>("0", 64);
        text->bold = true;
        text->wrap = false;
        text->raycastTarget = false;
        text->color = engine::Color::Hex(0xFFD45A);
        auto* counter = number->AddComponent<Counter>();
        counter->stepTime = 0.3f;
        root->AddComponent<ScoreEffect>()->plate = pill;
        return root;
    };
}

void ScoreEffect::Awake() {
    _text = Object()->GetComponentInChildren<engine::Text>(true);
    _counter = Object()->GetComponentInChildren<Counter>(true);
    // Noted here because Show sets the plate's alpha to 0, after which the designed value could no
    // longer be read back from it.
    if (auto* p = plate.Get()) _plateAlpha = p->Alpha();
}

engine::Task ScoreEffect::Show(int score) {
    // The tween's functions capture these local references instead of `this`, and test them on
    // each use in case the text or plate has gone.
    engine::Ref<engine::Text> text = _text;
    engine::Ref<engine::Image> under = plate;
    const float plateAlpha = _plateAlpha;
    if (text) text->SetAlpha(0);
    if (under) under->SetAlpha(0);
    if (auto* counter = _counter.Get()) {
        counter->SetTextValue(0);
        counter->SetValue(score);
    }
    // An earlier Show ends at scale 0, so a label used again would stay invisible without this.
    Object()->SetLocalScale({1, 1, 1});

    // Not awaited: the label climbs 50 from where it stands while the shorter fade runs beside it.
    Tweens::LocalMoveY(Object(), 50, 0.3f).SetRelative();
    engine::Tween fade;
    if (text)
        fade = Tweens::ToFloat([text] { return text ? text->Alpha() : 1.0f; },
                               [text, under, plateAlpha](float a) {
                                   if (text) text->SetAlpha(a);
                                   // The plate fades in step with the text but stops at its own
                                   // alpha: with 0.92 designed, halfway gives 0.46.
                                   if (under) under->SetAlpha(a * plateAlpha);
                               },
                               1.0f, 0.2f)
                   .SetTarget(text);
    engine::Wait faded = fade.WaitForCompletion();
    co_await faded;
    co_await engine::WaitForSeconds(freezeTime);
    engine::Tween shrink = Tweens::Scale(Object(), 0.0f, 0.2f);
    co_await shrink.WaitForCompletion();
}

}  // namespace App::Component::Game
