// One toggle on at a time.
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

// Keeps the group's toggles as checked references in registration order and brings their states
// into line. A toggle registers when it is enabled; turning it on comes back here through
// NotifyToggleOn, which sends the others through Toggle::Set. Start settles whatever states it
// finds by the same path.
std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (auto& t : _toggles)
        if (auto* p = t.Get()) out.push_back(p);
    return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto* t : Toggles())
        if (t->IsOn()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff;
    allowSwitchOff = true;
    for (auto* t : Toggles()) t->Set(false, notify);
    allowSwitchOff = keep;
}

void ToggleGroup::Start() {
    EnsureValidState();
}

void ToggleGroup::Register(Toggle* t) {
    for (auto& r : _toggles)
        if (r.Get() == t) return;
    std::erase_if(_toggles, [](const Ref<Toggle>& r) { return !r; });
    _toggles.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase_if(_toggles, [&](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

bool ToggleGroup::Holds(const Toggle* t) const {
    return std::any_of(_toggles.begin(), _toggles.end(), [t](const Ref<Toggle>& r) { return r.Get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    bool keep = allowSwitchOff;
    // Toggle::Set refuses to turn off a grouped toggle while this flag is false, so it is raised
    // for the loop and then put back.
    allowSwitchOff = true;
    for (auto* t : Toggles())
        if (t != on) t->Set(false, notify);
    allowSwitchOff = keep;
}

void ToggleGroup::EnsureValidState() {
    auto all = Toggles();
    if (all.empty()) return;
    auto on = ActiveToggles();
    if (on.empty()) {
        if (!allowSwitchOff) all.front()->SetIsOn(true);
    } else if (on.size() > 1) {
        // The earliest registered wins: with the second and third toggles on, the third goes off.
        NotifyToggleOn(on.front(), true);
    }
}

}  // namespace engine
