// The loading bar's slides.
#include "game/component/loading/LoadSlider.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Slider.h"
#include "game/managers/DataManager.h"

namespace App::Component::Loading {

// Turns each progress report into a coroutine that tweens the slider from where it stands to the
// reported share. When a slide has finished, its own target tells whether it was the last one.
// With no Slider on the object, reports are ignored and completion is not announced.
void LoadSlider::Awake() {
    _loadSlider = Object()->GetComponent<engine::Slider>();
    if (_loadSlider) _loadSlider->SetValue(0);
}

void LoadSlider::OnEnable() {
    Listen(Managers::DataManager::OnDataLoaded, &LoadSlider::SlideToValue);
}

void LoadSlider::SlideToValue(float percent) {
    if (!_loadSlider) return;
    // The report is a percentage of maxValue: 25 on a bar with maxValue 2 gives the target 0.5.
    StartCoroutine(Slide(_loadSlider->maxValue * percent / 100.0f), "LoadSlider.Slide");
}

engine::Task LoadSlider::Slide(float value) {
    // The bar is another object than this one, and may go first.
    engine::Ref<engine::Slider> slider = _loadSlider;
    auto slide = engine::Tweens::ToFloat([slider] { return slider ? slider->Value() : 0.0f; },
                                         [slider](float v) {
                                             if (slider) slider->SetValue(v);
                                         },
                                         value, kSlideTime)
                     .SetTarget(this);
    co_await slide.WaitForCompletion();
    // Only the slide to the very end of the bar completes the loading.
    if (slider && slider->maxValue - value == 0) {
        engine::SceneObject::Destroy(Object());
        OnLoadingCompleted();
    }
}

}  // namespace App::Component::Loading
