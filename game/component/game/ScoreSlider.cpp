// The score bar, its marks and the flying stars.
#include "game/component/game/ScoreSlider.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/component/common/Fly.h"
#include "game/component/common/FlyingLabel.h"
#include "game/component/game/GameField.h"
#include "game/component/game/StarImage.h"
#include "game/managers/GameManager.h"

namespace App::Component::Game {

using App::Managers::GameManager;

std::function<engine::SceneObject*()> ScoreSlider::StarDesign() {
    return []() -> engine::SceneObject* {
        auto* root = engine::SceneObject::Create("FlyingStar");
        root->SetActive(false);
        root->EnsureRect().sizeDelta = {120, 120};
        auto* image = root->AddComponent<engine::Image>();
        image->sprite = "Sprites/Item/star_full";
        image->preserveAspect = true;
        // The star crosses the screen above other elements and must not take the taps meant for
        // them.
        image->raycastTarget = false;
        root->AddComponent<App::Component::Common::Fly>();
        return root;
    };
}

void ScoreSlider::Awake() {
    _effectCanvas = engine::SceneObject::FindWithTag("CanvasEffect");
    _slider = Object()->GetComponent<engine::Slider>();
    if (auto* bar = _slider.Get()) bar->SetValue(0);
}

void ScoreSlider::OnEnable() {
    Listen(GameManager::OnSetLevel, &ScoreSlider::SetLevel);
    Listen(GameField::OnStar, &ScoreSlider::AddStar);
}

// A `maxScore` of 0 counts as not given. Thresholds 100, 200, 300 then give a top of 330, so the
// third mark stands at 300 / 330, about 0.91 of the bar. With fewer than three thresholds the
// result is 0, which `SetLevel` replaces by 1.
float ScoreSlider::MaxScore(const App::Entity::Level& level) {
    if (level.maxScore != 0) return static_cast<float>(level.maxScore);
    const int third = level.stars.size() >= 3 ? level.stars[2] : 0;
    return _maxScoreFactor * static_cast<float>(third);
}

void ScoreSlider::SetLevel(const App::Entity::Level& level) {
    _scores = level.stars;
    float maximum = MaxScore(level);
    // A bar without length would put every mark at a division by 0; the
    // level check refuses such levels, and this keeps a stray one drawable.
    if (!(maximum > 0)) maximum = 1;
    if (auto* bar = _slider.Get()) bar->maxValue = maximum;
    for (size_t i = 0; i < stars.size(); ++i) {
        engine::SceneObject* mark = stars[i].Get();
        if (!mark) continue;
        // A mark without a threshold goes to the left end.
        const float threshold = i < _scores.size() ? static_cast<float>(_scores[i]) : 0.0f;
        auto& rect = mark->EnsureRect();
        // Both anchors share one point, so the mark keeps its share of the bar at whatever width:
        // threshold 150 of maximum 600 puts it at 0.25.
        rect.anchorMin = rect.anchorMax = {threshold / maximum, 0.5f};
        if (auto* star = mark->GetComponent<StarImage>()) star->Hide();
    }
}

void ScoreSlider::SetScore(int score) {
    // Only one tween may write the bar. The new one starts from the value shown now: stopped at 40
    // on the way to 100, the bar goes on from 40 to the new score.
    _fadeTween.Kill();
    // The tween's functions hold this reference and not the slider component; should the bar go
    // while the tween runs, they read 0 and write nothing.
    engine::Ref<engine::Slider> bar = _slider;
    if (!bar) return;
    _fadeTween = engine::Tweens::ToFloat([bar] { return bar ? bar->Value() : 0.0f; },
                                         [bar](float v) {
                                             if (bar) bar->SetValue(v);
                                         },
                                         static_cast<float>(score), stepTime)
                     .SetTarget(this);
}

void ScoreSlider::AddStar(int star, engine::Vec2 position) {
    // This check is what makes the unchecked index in `ShowAddStar` valid.
    if (star < 0 || star >= static_cast<int>(stars.size())) return;
    // Each star gets its own coroutine, so one earned during another's flight does not cut it
    // short.
    StartCoroutine(ShowAddStar(star, position), "flying star");
}

engine::Task ScoreSlider::ShowAddStar(int n, engine::Vec2 position) {
    engine::Ref<engine::SceneObject> mark = stars[static_cast<size_t>(n)];
    engine::Task flight = Common::FlyingLabel::Show(
        starPool, _effectCanvas, position, [mark](engine::SceneObject& flying) -> engine::Coroutine {
            auto* fly = flying.GetComponent<App::Component::Common::Fly>();
            if (!fly || !mark) return {};
            // The flight is started on the flying star itself, and its handle is returned to
            // `FlyingLabel::Show`; the empty handle above stands for no flight.
            return fly->StartCoroutine(fly->Show(engine::Canvas::WorldPointOf(mark.Get())), "star flight");
        });
    // Awaited before the mark is lit, so the burst does not come ahead of the star. The mark is
    // tested again afterwards, as it may have gone meanwhile.
    co_await flight;
    if (mark)
        if (auto* star = mark->GetComponent<StarImage>()) star->Show();
}

}  // namespace App::Component::Game
