// A page indicator.
#include "game/component/level/PanelPage.h"

#include "engine/ui/Toggle.h"

namespace App::Component::Level {

void PanelPage::OnEnable() {
    if (auto* toggle = Object()->GetComponent<engine::Toggle>())
        Listen(toggle->onValueChanged, &PanelPage::Changed);
}

void PanelPage::SetData(int pageNumber, engine::ToggleGroup* group) {
    _page = pageNumber;
    if (auto* toggle = Object()->GetComponent<engine::Toggle>()) toggle->SetGroup(group);
}

void PanelPage::Changed(bool on) {
    // The view switches indicators on without a word; only a tap is heard.
    if (on) OnClick(_page);
}

}  // namespace App::Component::Level
