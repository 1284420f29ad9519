// The simulator screen's camera man: when the board announces its size, the
// camera on the same object is moved and zoomed so that every cell is in
// view, which is all the pointer needs to reach the tiles.
#pragma once

#include "engine/core/SceneObject.h"

namespace LevelSim {

class BoardCamera : public engine::Component {
  protected:
    void OnEnable() override;

  private:
    void Fit(float width, float height);
};

}  // namespace LevelSim
