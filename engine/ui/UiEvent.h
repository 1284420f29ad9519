// The event of a widget instance (a button's click, a toggle's or a slider's
// new value): an engine event with the names the scenes use to wire buttons.
#pragma once

#include "engine/core/Event.h"

namespace engine {

template <class Signature>
class UiEvent : public Event<Signature> {
  public:
    // Drops every listener; listeners added later are heard as usual.
    void RemoveAllListeners() { this->Clear(); }
};

}  // namespace engine
