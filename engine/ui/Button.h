// A tappable widget: a press and a release over it raise `onClick`, when it is
// usable (see Selectable). A tap on a button that is not usable is still
// caught by it, so nothing behind it reacts.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
  public:
    UiEvent<void()> onClick;

    // Raises onClick as a tap would (keyboard play, tests); nothing when not usable.
    void Click();

    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace engine
