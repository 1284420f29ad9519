// The few building blocks the scene builders share: user-interface elements
// placed by anchors in canvas units (1080 × 1920 reference, y up), images
// with the sprites' slicing, texts, buttons, and the palette of the game's
// look. Everything here only makes objects; behaviour lives in components.
#pragma once

#include <functional>
#include <string>
#include <tuple>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Canvas;
class Image;
class LocalizedText;
class Slider;
class Text;
}  // namespace engine

namespace App::Component::Level {
class LevelStars;
}

namespace App::Scenes::Kit {

// The palette (see assets/Sprites/README.md).
namespace Palette {
inline constexpr engine::Color Accent = engine::Color::Hex(0x39E0C8);
inline constexpr engine::Color AccentInk = engine::Color::Hex(0x0B3A36);
inline constexpr engine::Color Indigo = engine::Color::Hex(0x6C7FD8);
inline constexpr engine::Color Gold = engine::Color::Hex(0xFFC83D);
inline constexpr engine::Color GoldInk = engine::Color::Hex(0x5A3A06);
inline constexpr engine::Color Red = engine::Color::Hex(0xEF5A45);
inline constexpr engine::Color Ivory = engine::Color::Hex(0xF4F1EA);
inline constexpr engine::Color Ink = engine::Color::Hex(0x262D4D);
inline constexpr engine::Color Navy = engine::Color::Hex(0x2E3B70);
inline constexpr engine::Color Deep = engine::Color::Hex(0x0E1533);
inline constexpr engine::Color Backdrop = engine::Color::Hex(0x050920);
inline constexpr engine::Color Muted = engine::Color::Hex(0xB8C3E8);
inline constexpr engine::Color Grey = engine::Color::Hex(0x6A6F86);
inline constexpr engine::Color White = engine::Color::White();
}  // namespace Palette

// "Sprites/<name>", the path the renderer takes.
std::string Sprite(const std::string& name);

// A root object with a canvas drawn at `sortingOrder`.
engine::SceneObject* MakeCanvas(const std::string& name, int sortingOrder);

// An element whose anchors meet at `anchor` (a point of the parent, 0..1),
// with its `pivot` at `position` units from there and the given size.
engine::SceneObject* Node(const std::string& name, engine::SceneObject* parent, engine::Vec2 anchor,
                          engine::Vec2 pivot, engine::Vec2 position, engine::Vec2 size);
// Centred on the parent's centre.
engine::SceneObject* Centered(const std::string& name, engine::SceneObject* parent, engine::Vec2 position,
                              engine::Vec2 size);
// Stretched over the parent, `inset` units inside each edge.
engine::SceneObject* Stretch(const std::string& name, engine::SceneObject* parent, float inset = 0);

engine::Image* AddImage(engine::SceneObject* object, const std::string& sprite,
                        engine::Color tint = Palette::White);
// A nine- or three-slice image: the sprite's canvas size and its inset as
// given in the sprite list, drawn with corners `scale` times their design size.
engine::Image* AddSliced(engine::SceneObject* object, const std::string& sprite, engine::Vec2 spriteSize,
                         engine::Vec2 inset, float scale = 1, engine::Color tint = Palette::White);
engine::Text* AddText(engine::SceneObject* object, const std::string& text, float size, engine::Color color,
                      bool bold = true, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A text shown from the string tables.
engine::LocalizedText* AddLabel(engine::SceneObject* object, const std::string& path, float size,
                                engine::Color color, bool bold = true,
                                engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

// A text kept to one line, set smaller (down to `minSize`) when it is too long.
engine::Text* OneLine(engine::Text* text, float minSize = 40);
engine::LocalizedText* OneLine(engine::LocalizedText* label, float minSize = 40);

// A see-through rectangle that catches the pointer.
engine::Image* AddHitArea(engine::SceneObject* object);
// The rounded panel of every window and card, its corners `scale` times
// their design size. It catches the pointer, so taps on it stay on it.
engine::Image* AddPanel(engine::SceneObject* object, engine::Color tint, float scale = 1);
// A title ribbon across the top edge of `parent`, its centre `y` units from
// that edge, `size` units large; returns the title's place on its face
// (`titleSize`, a little above the ribbon's middle), for its text.
engine::SceneObject* Ribbon(engine::SceneObject* parent, float y, engine::Vec2 size, engine::Vec2 titleSize,
                            engine::Color tint);
// The close button on a panel's top right corner.
engine::Button* CloseButton(engine::SceneObject* panel);

// The two pictures of a switch: the "off" one, and over it the "on" one
// that a toggle shows while it is on.
struct OnOff {
    engine::Image* off = nullptr;
    engine::Image* on = nullptr;
};
// An unticked box drawn on `box`, with the tick over it.
OnOff AddCheckBox(engine::SceneObject* box);
// An on/off switch drawn on `knob`.
OnOff AddSwitch(engine::SceneObject* knob);
// A slider on `object` (its hit area) whose groove is `track`: the groove,
// the accent fill and a handle `handleSide` units large.
engine::Slider* AddSlider(engine::SceneObject* object, engine::SceneObject* track, float handleSide);
// A slider that only shows a value through `fill`: the player cannot drag
// it, and it keeps its colours.
engine::Slider* AddGauge(engine::SceneObject* object, engine::Image* fill);

// A row of three stars on `parent`, its centre `y` units below the parent's
// top edge: dark slots with the gold stars that drop in on real time, the
// middle star larger and higher than the outer two.
struct StarRowSizes {
    engine::Vec2 row;   // the row's own rectangle
    float spacing = 0;  // the outer stars' centres from the middle
    float drop = 0;     // how far below the row's middle the outer stars stand
    float rise = 0;     // how far above it the middle star stands
    float side = 0;     // the outer stars' side
    float middleSide = 0;
};
Component::Level::LevelStars* StarRow(engine::SceneObject* parent, float y, const StarRowSizes& sizes);

// The game's logo with a title under it, where the loading screen and the
// main menu both show them, so that they stand still from one to the other:
// on `column`, the screen's 1080-unit-wide middle, in both window shapes.
// Returns the title's object.
engine::SceneObject* Masthead(engine::SceneObject* column, const std::string& title);

// A round icon button (144 × 153 at scale 1): the tinted base with the white
// icon on its face.
engine::Button* RoundButton(const std::string& name, engine::SceneObject* parent, engine::Vec2 anchor,
                            engine::Vec2 position, const std::string& icon, engine::Color tint,
                            float scale = 1);
// A long pill button with a label from the string tables, kept to one line.
engine::Button* PillButton(const std::string& name, engine::SceneObject* parent, engine::Vec2 position,
                           engine::Vec2 size, const std::string& label, engine::Color tint,
                           engine::Color ink);

// Makes `object` inactive for `setup` (which adds and sets components) and
// activates it afterwards, so that components that read their settings when
// they wake find them set.
void Wake(engine::SceneObject* object, const std::function<void()>& setup);

// Wiring a widget to the objects it acts on. A builder never hands a widget
// a raw pointer to another object: the targets are held as checked
// references, and the widget does nothing once any of them is destroyed (a
// button can outlive the window it opens, as when a scene change or a test
// destroys that window first).
namespace Detail {
template <class... T>
class CheckedTargets {
  public:
    explicit CheckedTargets(std::tuple<T*...> targets)
        : _refs(std::apply([](T*... t) { return std::tuple<engine::Ref<T>...>(t...); }, targets)) {}

    // Calls `action` with every target (by reference) and then `args`, when
    // all the targets still exist.
    template <class F, class... A>
    void Call(F& action, A&&... args) const {
        std::apply(
            [&](const engine::Ref<T>&... refs) {
                if ((static_cast<bool>(refs) && ...)) std::invoke(action, *refs..., std::forward<A>(args)...);
            },
            _refs);
    }

  private:
    std::tuple<engine::Ref<T>...> _refs;
};
}  // namespace Detail

// Wires `event` (a button's click, a toggle's or a slider's change) to
// `action`, which takes the targets by reference and then what the event
// passes; `action` may also be a method of the only target.
template <class... A, class... T, class F>
void Wire(engine::UiEvent<void(A...)>& event, std::tuple<T*...> targets, F action) {
    event.Add([checked = Detail::CheckedTargets<T...>(targets), action](A... args) mutable {
        checked.Call(action, std::forward<A>(args)...);
    });
}
template <class... A, class T, class F>
void Wire(engine::UiEvent<void(A...)>& event, T* target, F action) {
    Wire(event, std::tuple<T*>(target), std::move(action));
}

// A button's click: `Kit::OnClick(button, window, &Window::Open)`, or
// `Kit::OnClick(button, std::tuple{info, load}, [](LevelInfo& info, LoadController& load) { ... })`.
template <class T, class F>
void OnClick(engine::Button* button, T target, F action) {
    Wire(button->onClick, target, std::move(action));
}

}  // namespace App::Scenes::Kit

namespace App::Scenes::Kit {

// Stretched over the parent, each edge its own number of units inside.
engine::SceneObject* StretchEdges(const std::string& name, engine::SceneObject* parent, float left,
                                  float bottom, float right, float top);

// The run's music manager with its two sources: the looping music and the
// effects channel, on an object left inactive unless `active` (the manager
// starts when it is activated). A scene that holds one where a manager
// already lives loses its copy at once.
engine::SceneObject* MakeMusicManager(bool active = true);

// The main camera looking at the world from z = -10, with the deep
// background drawn behind the world and kept covering the view.
engine::SceneObject* MakeCamera();

}  // namespace App::Scenes::Kit
