// Typing a text out on a float tween over its visible characters.
#include "game/component/common/PrintText.h"

#include <cmath>
#include <memory>

#include "engine/tween/Tweens.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace App::Component::Common {

void PrintText::Awake() {
    _rulesText = Object()->GetComponent<engine::Text>();
}

engine::Text* PrintText::RulesText() {
    if (!_rulesText) _rulesText = Object()->GetComponent<engine::Text>();
    return _rulesText.Get();
}

void PrintText::Clear() {
    if (RulesText()) _rulesText->SetAlpha(0);
}

engine::Tween PrintText::Print() {
    if (!RulesText()) return {};
    // Printing again while typing starts over with the whole text, not with
    // the part typed so far.
    if (!_typing.IsActive()) _target = _rulesText->GetText();
    _typing.Kill();
    _rulesText->SetText("");
    _rulesText->SetAlpha(1);

    engine::Text* text = _rulesText.Get();
    auto shown = std::make_shared<float>(0.0f);
    auto target = std::make_shared<const std::string>(_target);
    const float length = static_cast<float>(engine::RichText::VisibleLength(*target));
    _typing = engine::Tweens::ToFloat([shown] { return *shown; },
                                      [shown, text, target, length](float v) {
                                          *shown = v;
                                          // Whole characters only; the end is the text itself.
                                          if (v >= length) {
                                              text->SetText(*target);
                                              return;
                                          }
                                          size_t n = v > 0 ? static_cast<size_t>(std::floor(v)) : 0;
                                          text->SetText(engine::RichText::Prefix(*target, n));
                                      },
                                      length, kTypeTime)
                  .SetTarget(this);
    return _typing;
}

}  // namespace App::Component::Common
