// Lays out the booster row for the buttons a level puts on it: two buttons
// stand either side of the middle, a single one in the middle, so the row
// never looks as if its second button were missing.
//
// The panel names its buttons before it places them (OnAvailable), and puts
// the first at the first place; so the place is moved when they are named.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace App::Component::Layout {

class BoosterRowLayout : public engine::Component {
  public:
    // Settings: the panel's first place and how far each of two buttons
    // stands from the middle.
    engine::Ref<engine::SceneObject> firstPosition;
    float gap = 0;

    void Arrange(const std::vector<std::string>& available);

  protected:
    void OnEnable() override;
};

}  // namespace App::Component::Layout
