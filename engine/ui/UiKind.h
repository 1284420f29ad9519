// The kinds of component the user interface's walks of the tree look for
// (Component::Kinds): each class below marks itself in its constructor, so
// that drawing, pointer hits and layout find a canvas, a group, a graphic, a
// widget or a mask on an object without asking each component its type.
#pragma once

namespace engine::UiKind {

inline constexpr unsigned kCanvas = 1u << 0;
inline constexpr unsigned kCanvasGroup = 1u << 1;
inline constexpr unsigned kGraphic = 1u << 2;
inline constexpr unsigned kSelectable = 1u << 3;
inline constexpr unsigned kRectMask = 1u << 4;
inline constexpr unsigned kLayoutGroup = 1u << 5;

}  // namespace engine::UiKind
