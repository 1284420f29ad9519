// One level of the level map: a numbered button with up to three small
// stars, tappable only while the level is open. A locked level shows the
// padlock and neither its number nor its stars; an open one that has no
// star yet shows the ring of the level to play next.
//
// `Activate()` unlocks a button drawn locked after `_delayActive` seconds
// (game clock), with a wobble when the button has one: the opening of a
// newly earned level.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace App::Entity {
class Level;
class UserLevel;
}  // namespace App::Entity

namespace App::Component::Level {

class LevelButton : public engine::Component {
  public:
    using ClickAction = void(const Entity::Level& level);
    static inline engine::Event<ClickAction> OnClick;

    // Settings.
    engine::Ref<engine::Text> text;
    std::vector<engine::Ref<engine::SceneObject>> stars;
    // The row of star slots, shown on an open button.
    engine::Ref<engine::SceneObject> starRow;
    engine::Ref<engine::Image> image;
    std::string openSprite, currentSprite, lockedSprite;

    void SetData(const Entity::Level& levelEntity, const Entity::UserLevel& userLevel);
    void Activate();
    // The button's tap: raises OnClick with the level.
    void Click();

    const Entity::Level* GetLevel() const { return _level; }
    int Star() const { return _star; }
    bool IsOpen() const { return _isOpen; }

  protected:
    void Awake() override;

  private:
    void Draw();
    void OnActive();

    const Entity::Level* _level = nullptr;
    int _star = 0;
    bool _isOpen = false;
    float _delayActive = 0.5f;
    engine::Ref<engine::Button> _button;
};

}  // namespace App::Component::Level
