// The flight of the extra turns label.
#include "game/component/game/BonusTurn.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/component/common/Fly.h"

namespace App::Component::Game {

std::function<engine::SceneObject*()> BonusTurn::Design() {
    return []() -> engine::SceneObject* {
        auto* root = engine::SceneObject::Create("BonusTurn");
        root->SetActive(false);
        root->EnsureRect().sizeDelta = {220, 110};
        auto* icon = engine::SceneObject::Create("Icon", root);
        auto& iconRect = icon->EnsureRect();
        iconRect.anchorMin = iconRect.anchorMax = {0, 0.5f};
        iconRect.pivot = {0, 0.5f};
        iconRect.sizeDelta = {96, 96};
        auto* image = icon->AddComponent<engine::Image>();
        image->sprite = "Sprites/Item/turns";
        image->preserveAspect = true;
        image->raycastTarget = false;
        auto* number = engine::SceneObject::Create("Value", root);
        auto& numberRect = number->EnsureRect();
        numberRect.anchorMin = {0, 0};
        numberRect.anchorMax = {1, 1};
        numberRect.pivot = {0.5f, 0.5f};
        numberRect.sizeDelta = {-100, 0};
        number->SetLocalPosition({50, 0, 0});
        auto* text = number->AddComponent<engine::Text>("0", 72);
        text->bold = true;
        text->wrap = false;
        text->raycastTarget = false;
        text->color = engine::Color::Hex(0xFFC83D);
        root->AddComponent<App::Component::Common::Fly>();
        root->AddComponent<BonusTurn>()->valueText = text;
        return root;
    };
}

void BonusTurn::Awake() {
    _fly = Object()->GetComponent<App::Component::Common::Fly>();
}

engine::Task BonusTurn::Show(int value, engine::Vec2 position) {
    if (engine::Text* text = valueText.Get()) text->SetText(std::to_string(value));
    if (auto* fly = _fly.Get()) co_await fly->Show(position);
}

}  // namespace App::Component::Game
