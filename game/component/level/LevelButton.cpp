// A level button of the map.
#include "game/component/level/LevelButton.h"

#include <exception>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/component/common/ShakeScale.h"
#include "game/entity/Level.h"
#include "game/entity/UserLevel.h"

namespace App::Component::Level {

void LevelButton::Awake() {
    _button = Object()->GetComponent<engine::Button>();
}

// Clearing `_coming` turns a button that was on its way into an ordinary one, since `Draw` lets a
// coming number override the level's own state.
void LevelButton::SetData(const Entity::Level& levelEntity, const Entity::UserLevel& userLevel) {
    _star = levelEntity.GetStar(userLevel.score);
    _isOpen = userLevel.isOpen;
    _level = levelEntity;
    _coming = 0;
    Draw();
}

void LevelButton::SetComing(int id) {
    // With no level held, `Click` has nothing to raise and `GetLevel` gives null.
    _level.reset();
    _coming = id;
    _star = 0;
    _isOpen = false;
    Draw();
}

// Rebuilds the whole look from `_level`, `_coming`, `_star` and `_isOpen`, so each method that
// changes one of them calls it afterwards.
void LevelButton::Draw() {
    if (!_button) _button = Object()->GetComponent<engine::Button>();
    if (_button) _button->interactable = _isOpen;
    if (auto* label = text.Get()) {
        std::string number;
        try {
            if (_level) number = std::to_string(_level->Id());
        } catch (const std::exception&) {
            number = _level->key;  // the content check keeps keys decimal
        }
        if (_coming != 0) number = std::to_string(_coming);
        label->SetText(number);
        label->Object()->SetActive(_isOpen || _coming != 0);
    }
    if (auto* row = starRow.Get()) row->SetActive(_isOpen);
    // Slot `i` is lit when `i < _star`: 2 stars light slots 0 and 1. On a locked button no slot is
    // lit, whatever the score.
    for (size_t i = 0; i < stars.size(); ++i)
        if (auto* star = stars[i].Get()) star->SetActive(_isOpen && static_cast<int>(i) < _star);
    if (auto* picture = image.Get()) {
        // A level on its way is no locked one: the plain node, faint.
        const std::string& sprite = _coming != 0 ? openSprite
                                    : !_isOpen   ? lockedSprite
                                                 : (_star == 0 ? currentSprite : openSprite);
        // A sprite setting left empty keeps the picture as it is.
        if (!sprite.empty()) picture->sprite = sprite;
        // Faint while on its way.
        picture->SetAlpha(_coming != 0 ? kComingAlpha : 1.0f);
    }
}

// Until the delay has run out the button stays locked and takes no tap.
void LevelButton::Activate() {
    Invoke("OnActive", _delayActive, [this] { OnActive(); });
}

// `_star` is left as `SetData` set it, so a level without stars changes from the locked sprite to
// the current one.
void LevelButton::OnActive() {
    _isOpen = true;
    Draw();
    if (auto* wobble = Object()->GetComponent<Common::ShakeScale>()) wobble->Shake();
}

// Listeners receive a reference to the button's own copy, which the next `SetData` or `SetComing`
// replaces; one that needs the level later has to copy it.
void LevelButton::Click() {
    if (_level && _isOpen) OnClick(*_level);
}

}  // namespace App::Component::Level
