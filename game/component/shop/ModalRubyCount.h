// The ruby counter that comes up over every pop-up: hidden at first, it fades
// in and puts itself above its siblings (so above the pop-up that is just
// growing) whenever any modal window starts to open, and fades out whenever
// one starts to close. The fades run on real time.
#pragma once

#include "engine/core/SceneObject.h"

namespace App::Component::Common {

class Alpha;

class ModalRubyCount : public engine::Component {
  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    void ShowCount();
    void HideCount();
    Alpha* Fade();

    engine::Ref<Alpha> _alpha;
};

}  // namespace App::Component::Common
