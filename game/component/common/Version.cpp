// The version label.
#include "game/component/common/Version.h"

// Text first: LocalizedText.h uses it in an inline member.
#include "engine/ui/Text.h"

#include "engine/i18n/LocalizedText.h"
#include "game/Configuration.h"

namespace App::Component::Common {

void Version::Start() {
    if (auto* text = versionText.Get()) text->SetArguments(Configuration::version);
}

}  // namespace App::Component::Common
