// The event of a widget instance (a button's click, a toggle's or a slider's
// new value). Besides subscriptions, a scene builder wires the widget's own
// handlers with `Add`: they last as long as the widget, so there is nothing
// to remove (a handler that calls another object holds a checked reference
// to it, as `Kit::OnClick` does).
#pragma once

#include <functional>
#include <utility>

#include "engine/core/Event.h"

namespace engine {

template <class Signature>
class UiEvent : public InstanceEvent<Signature> {
  public:
    void Add(std::function<Signature> handler) { this->Keep(std::move(handler)); }
};

}  // namespace engine
