// The loading bar: it follows the data store's progress reports, sliding to
// each new share of its length over 0.5 s. The slide that reaches the end of
// the bar removes the bar and announces that loading is complete, exactly
// once. Reports come in quick succession, so their slides overlap and the bar
// simply follows the latest one.
//
// The bar listens from the moment it is enabled; the data store reports while
// it is being created, so the loading scene enables the bar first.
#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Slider;
}

namespace App::Component::Loading {

class LoadSlider : public engine::Component {
  public:
    static constexpr float kSlideTime = 0.5f;

    using LoadingCompleted = void();
    static inline engine::Event<LoadingCompleted> OnLoadingCompleted;

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    void SlideToValue(float percent);
    engine::Task Slide(float value);

    engine::Ref<engine::Slider> _loadSlider;
};

}  // namespace App::Component::Loading
