// A number that flies across the level screen on a label: the extra turns and
// the extra seconds won on the board share this body and differ only in their
// sign. `Design` builds such a label with the fly effect and the concrete
// component `T` on it, inactive, for a pool to hand out.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace App::Component::Common {
class Fly;
}

namespace App::Component::Game {

class FlyingNumber : public engine::Component {
  public:
    // Setting: the number's text.
    engine::Ref<engine::Text> valueText;

    // Shows `value` and flies to the world point `position`; ends when landed.
    engine::Task Show(int value, engine::Vec2 position);

  protected:
    void Awake() override;

    // The label's object: the sign `sprite`, a gold number and the fly effect;
    // the caller adds its component and hands it the number's text.
    static engine::SceneObject* Build(const std::string& name, const std::string& sprite,
                                      engine::Text** numberOut);

    template <class T>
    static std::function<engine::SceneObject*()> DesignOf(std::string name, std::string sprite) {
        return [name, sprite]() -> engine::SceneObject* {
            engine::Text* number = nullptr;
            engine::SceneObject* root = Build(name, sprite, &number);
            root->AddComponent<T>()->valueText = number;
            return root;
        };
    }

  private:
    engine::Ref<App::Component::Common::Fly> _fly;
};

}  // namespace App::Component::Game
