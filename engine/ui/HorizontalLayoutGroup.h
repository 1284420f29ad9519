// Lines its active children up from left to right inside its rectangle, each
// at its own size, with `spacing` between them and `padding` inside the edges;
// `childAlignment` places the row (and each child across it) within the free
// room. The children are re-anchored to the group's top-left corner. With
// `fitWidth` the group's own width becomes the row's width (a scrolled row of
// pages grows with each page).
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiKind.h"

namespace engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class HorizontalLayoutGroup : public Component {
  public:
    HorizontalLayoutGroup() { AddKinds(UiKind::kLayoutGroup); }
    float spacing = 0;
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool fitWidth = false;

    // Places the children now (the user interface also does this every frame).
    void Apply();
    // Width of the row with its padding.
    float RowWidth() const;
};

}  // namespace engine
