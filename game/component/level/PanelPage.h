// One page indicator of the level map: a toggle in the indicators' group
// that stands for page `_page`. Turning it on with a tap raises `OnClick`
// with its page, which the paged view scrolls to.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"

namespace engine {
class ToggleGroup;
}

namespace App::Component::Level {

class PanelPage : public engine::Component {
  public:
    using ClickAction = void(int page);
    static inline engine::Event<ClickAction> OnClick;

    // Stores the page number and puts the indicator's toggle into `group`.
    void SetData(int pageNumber, engine::ToggleGroup* group);
    int Page() const { return _page; }

  protected:
    void OnEnable() override;

  private:
    void Changed(bool on);

    int _page = 0;
};

}  // namespace App::Component::Level
