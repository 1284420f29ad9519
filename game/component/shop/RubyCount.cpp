// The ruby balance label.
#include "game/component/shop/RubyCount.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/managers/DataManager.h"

namespace App::Component::Common {

using Managers::DataManager;

void RubyCount::OnEnable() {
    Listen(DataManager::OnRubyChanged, &RubyCount::RubyChanged);
    // Changes made while hidden were not heard: catch up on showing again.
    if (countText) Show(DataManager::Instance().Progress().Ruby());
}

void RubyCount::Start() {
    Show(DataManager::Instance().Progress().Ruby());
}

void RubyCount::RubyChanged(int /*count*/, int all) {
    Show(all);
}

void RubyCount::Show(int all) {
    if (auto* text = countText.Get()) text->SetText(std::to_string(all));
}

}  // namespace App::Component::Common
