// The player's ruby balance as a label of the menus: shown when the label is
// first active, after every change of the balance, and on being shown again
// after changes made while it was hidden.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Text;
}

namespace App::Component::Common {

class RubyCount : public engine::Component {
  public:
    // Settings.
    engine::Ref<engine::Text> countText;

  protected:
    void OnEnable() override;
    void Start() override;

  private:
    void RubyChanged(int count, int all);
    void Show(int all);
};

}  // namespace App::Component::Common
