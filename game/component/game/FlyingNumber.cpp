// The flight of a number label won on the board.
#include "game/component/game/FlyingNumber.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/component/common/Fly.h"

namespace App::Component::Game {

// Builds the flying number labels and runs their flight. Build makes the object with its sign,
// number and fly effect; the concrete label type then adds its own component and stores the
// number's text in it. Awake finds the fly effect, and Show sets the text before handing the
// flight over to it.
engine::SceneObject* FlyingNumber::Build(const std::string& name, const std::string& sprite,
                                         engine::Text** numberOut) {
    auto* root = engine::SceneObject::Create(name);
    root->SetActive(false);
    root->EnsureRect().sizeDelta = {220, 110};
    auto* icon = engine::SceneObject::Create("Icon", root);
    auto& iconRect = icon->EnsureRect();
    iconRect.anchorMin = iconRect.anchorMax = {0, 0.5f};
    iconRect.pivot = {0, 0.5f};
    iconRect.sizeDelta = {96, 96};
    auto* image = icon->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->preserveAspect = true;
    image->raycastTarget = false;
    auto* number = engine::SceneObject::Create("Value", root);
    auto& numberRect = number->EnsureRect();
    numberRect.anchorMin = {0, 0};
    numberRect.anchorMax = {1, 1};
    numberRect.pivot = {0.5f, 0.5f};
    // Stretched over the 220 wide root but 100 narrower, the number is 120 wide; moved 50 to the
    // right it leaves the left 100 to the 96 wide icon.
    numberRect.sizeDelta = {-100, 0};
    number->SetLocalPosition({50, 0, 0});
    auto* text = number->AddComponent<engine::Text>("0", 72);
    text->bold = true;
    text->wrap = false;
    text->raycastTarget = false;
    text->color = engine::Color::Hex(0xFFC83D);
    root->AddComponent<App::Component::Common::Fly>();
    *numberOut = text;
    return root;
}

void FlyingNumber::Awake() {
    _fly = Object()->GetComponent<App::Component::Common::Fly>();
}

engine::Task FlyingNumber::Show(int value, engine::Vec2 position) {
    if (engine::Text* text = valueText.Get()) text->SetText(std::to_string(value));
    // Without a fly effect Show ends at once, with the number set but not moved.
    if (auto* fly = _fly.Get()) co_await fly->Show(position);
}

}  // namespace App::Component::Game
