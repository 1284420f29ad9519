// One level of the level map: a numbered button with up to three small
// stars, tappable only while the level is open. A locked level shows the
// padlock and neither its number nor its stars; an open one that has no
// star yet shows the ring of the level to play next.
//
// `Activate()` unlocks a button drawn locked after `_delayActive` seconds
// (game clock), with a wobble when the button has one: the opening of a
// newly earned level.
//
// A generated level still being balanced is coming (`SetComing`): its node
// is drawn plain and faint with its number, and takes no tap until `SetData` gives it
// the level. The button keeps a copy of its level, never a pointer into the
// catalogue.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/entity/Level.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace App::Entity {
class UserLevel;
}  // namespace App::Entity

namespace App::Component::Level {

class LevelButton : public engine::Component {
  public:
    using ClickAction = void(const Entity::Level& level);
    static inline engine::Event<ClickAction> OnClick;
    // How faint the node of a level on its way is.
    static constexpr float kComingAlpha = 0.45f;

    // Settings.
    engine::Ref<engine::Text> text;
    std::vector<engine::Ref<engine::SceneObject>> stars;
    // The row of star slots, shown on an open button.
    engine::Ref<engine::SceneObject> starRow;
    engine::Ref<engine::Image> image;
    std::string openSprite, currentSprite, lockedSprite;

    void SetData(const Entity::Level& levelEntity, const Entity::UserLevel& userLevel);
    // Level `id` is on its way: shown faint, no tap.
    void SetComing(int id);
    void Activate();
    // The button's tap: raises OnClick with the level.
    void Click();

    const Entity::Level* GetLevel() const { return _level ? &*_level : nullptr; }
    int Star() const { return _star; }
    bool IsOpen() const { return _isOpen; }
    bool IsComing() const { return _coming != 0; }

  protected:
    void Awake() override;

  private:
    void Draw();
    void OnActive();

    std::optional<Entity::Level> _level;
    int _coming = 0;  // the number of the level on its way, or 0
    int _star = 0;
    bool _isOpen = false;
    float _delayActive = 0.5f;
    engine::Ref<engine::Button> _button;
};

}  // namespace App::Component::Level
