// The version label: fills the one argument of its localized text with the
// build's version when it first becomes active.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class LocalizedText;
}

namespace App::Component::Common {

class Version : public engine::Component {
  public:
    // Setting: the localized label whose text has one placeholder.
    engine::Ref<engine::LocalizedText> versionText;

  protected:
    void Start() override;
};

}  // namespace App::Component::Common
