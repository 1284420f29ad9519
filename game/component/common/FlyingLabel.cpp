// A pooled effect's show over the effects canvas.
#include "game/component/common/FlyingLabel.h"

#include "engine/ui/Canvas.h"

namespace App::Component::Common {

engine::Task FlyingLabel::Show(engine::Ref<Pool> pool, engine::Ref<engine::SceneObject> canvas,
                               engine::Vec2 at, Start start) {
    if (!pool) co_return;
    engine::Ref<engine::SceneObject> label = pool->Get();
    if (auto* effects = canvas.Get()) label->SetParent(effects, false);
    engine::Canvas::PlaceAtWorldPoint(label.Get(), at);
    engine::Coroutine shown = start(*label.Get());
    if (shown.IsRunning()) co_await shown;
    // The pool is asked for again: it may have gone while the label showed.
    if (!label) co_return;
    if (Pool* home = pool.Get())
        home->Add(label.Get());
    else
        engine::SceneObject::Destroy(label.Get());
}

}  // namespace App::Component::Common
