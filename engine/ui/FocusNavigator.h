// Keyboard play: a focus that moves over everything a tap can reach, and a
// key that taps it.
//
// The targets are the usable widgets of every canvas (buttons, toggles,
// sliders) that take the focus (`Selectable::focusable`) and the world
// objects a tap would reach through the 2D raycaster (the tiles of a board). A target counts only while a tap
// at its centre would land on it: a pop-up's backdrop hides the screen beneath it, a clipped or faded-out
// element is skipped, and the focus always stays on what the player could touch.
//
// Arrows move the focus to the nearest target in that direction (held
// arrows repeat); Tab and Shift+Tab go through the targets in reading
// order; Enter or Space taps the focused target through the input service,
// exactly as a finger would. On a focused slider, left and right change its
// value by a tenth of its range. The first key only shows the focus (on the
// first target in reading order, or the one kept from before); a ring is
// drawn around the focused target until the pointer is used again (inside
// the window's edges for a target that reaches them).
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Renderer;
class SceneObject;
class Input;

class FocusNavigator : public Service {
  public:
    struct Target {
        SceneObject* object = nullptr;
        Rect px;  // on the screen, top-left origin
        Vec2 Centre() const { return {px.x + px.w / 2, px.y + px.h / 2}; }
    };

    // What a tap could reach now, in reading order.
    std::vector<Target> Targets() const;

    SceneObject* Focused() const { return _focused.Get(); }
    // The focus ring shows (the keyboard was used since the pointer last was).
    bool RingShown() const { return _shown && Focused(); }
    void Focus(SceneObject* object);

    // Where the ring is drawn, when it is: while it shows and a tap could
    // reach the focused target (not while a pop-up covers it).
    std::optional<Rect> FocusRect() const;

    Color ringColor = Color::Hex(0xffd45c);

    void OnPhase(Phase phase) override;
    void OnSceneUnload() override;

  private:
    void HandleKeys(Input& input);
    // The target `object` makes when a tap at its centre would land on it.
    static std::optional<Target> Reach(const Input& input, SceneObject* object);
    void Move(const std::vector<Target>& targets, Vec2 direction);
    void Step(const std::vector<Target>& targets, int by);
    void Press(Input& input);
    bool AdjustSlider(float direction);
    void EnsurePass();
    void DrawRing(Renderer& renderer);

    Ref<SceneObject> _focused;
    bool _shown = false;
    bool _passAdded = false;
    unsigned long long _ownTapFrame = 0;
};

}  // namespace engine
