// Sizes the board's field for the level about to be played. The camera fits
// the board area (at least 3 × 3 cells) into the field exactly, and the
// frame's rim reaches a quarter of a cell past that area on every side; so
// the field is made the largest rectangle of the board area's shape whose
// frame, rim included, fits the room between the panels, centred in it.
//
// It listens to the level before the board does (the scene enables it
// first), so the field has its size when the board lays itself out; and it
// fits the field again whenever the window changes size, before the camera
// fits itself to the field.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/entity/Level.h"

namespace App::Component::Layout {

class FieldFit : public engine::Component {
  public:
    // The rim beyond the board area, in cells on each side.
    static constexpr float kRim = 0.25f;

    // Setting: the room the frame may take; the field is a child of it.
    engine::Ref<engine::SceneObject> room;

    void SetLevel(const App::Entity::Level& level);

  protected:
    void OnEnable() override;

  private:
    void Fit();
    void Resized(engine::Vec2 pixels);

    // The board area of the level, in cells (none before the level is set).
    engine::Vec2 _cells{};
};

}  // namespace App::Component::Layout
