// A text that types itself out (the rules): Print takes what the text shows as
// the target, empties it, and returns a tween that writes it out over 3 s,
// character by character, with every rich-text tag written whole so that the
// markup is never shown broken. The caller owns the returned tween.
#pragma once

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
}

namespace App::Component::Common {

class PrintText : public engine::Component {
  public:
    static constexpr float kTypeTime = 3.0f;

    // The text becomes invisible at once.
    void Clear();
    engine::Tween Print();

  protected:
    void Awake() override;

  private:
    engine::Text* RulesText();

    engine::Ref<engine::Text> _rulesText;
    engine::Tween _typing;
    std::string _target;
};

}  // namespace App::Component::Common
