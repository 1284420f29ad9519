// Resolving a localized text asset through the current engine's tables.
#include "engine/i18n/LocalizedString.h"

#include "engine/i18n/Localization.h"

namespace engine {

bool LocalizedString::Exists() const {
    return !_path.empty() && Localization::Instance().Has(_path);
}

std::string LocalizedString::GetLocalizedString() const {
    if (_path.empty()) return {};
    return Localization::Instance().Format(_path, _arguments);
}

}  // namespace engine
