// The typing tween, built on a float tween of the number of characters shown.
#include "engine/ui/TypeText.h"

#include <cmath>
#include <memory>

#include "engine/tween/Tweens.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace engine {

// Reveals the target text by tweening a count of visible characters and setting the matching
// prefix at each step, so markup tags stay whole. A null text gives an empty tween.
Tween TypeText(Text* text, std::string target, float duration) {
    if (!text) return {};
    size_t total = RichText::VisibleLength(target);
    size_t already = RichText::VisibleLength(text->GetText());
    // Typing goes on from text already shown: "Hel" towards "Hello" starts at 3, anything that is
    // not a prefix at 0.
    float start =
        (already <= total && RichText::Prefix(target, already) == text->GetText()) ? float(already) : 0.0f;
    auto shown = std::make_shared<float>(start);
    // The text may be destroyed while the tween runs; the setter then does nothing.
    Ref<Text> ref(text);
    auto full = std::make_shared<const std::string>(std::move(target));
    return Tweens::ToFloat([shown] { return *shown; },
                           [shown, ref, full, total](float v) {
                               *shown = v;
                               Text* t = ref.Get();
                               if (!t) return;
                               // Rounded down, so 3.9 shows 3 characters; negative values are
                               // raised to 0 before the unsigned conversion.
                               size_t n = v >= float(total) ? total : size_t(std::max(0.0f, std::floor(v)));
                               t->SetText(RichText::Prefix(*full, n));
                           },
                           float(total), duration)
        .SetTarget(static_cast<const Component*>(text));
}

}  // namespace engine
