// The localized text display.
#include "engine/i18n/LocalizedText.h"

#include "engine/i18n/Localization.h"
#include "engine/ui/Text.h"

namespace engine {

// Renders the stored asset through Refresh, which a change of asset, arguments, language or
// enabling leads to, whereas SetTarget only swaps the widget and leaves the new one unfilled until
// the next Refresh.
void LocalizedText::SetTarget(Text* target) {
    _target = target;
}

Text* LocalizedText::Target() {
    if (!_target && Object()) _target = Object()->GetComponent<Text>();
    return _target.Get();
}

void LocalizedText::SetAsset(const LocalizedString& asset) {
    if (asset.Arguments().empty()) {
        _asset = LocalizedString(asset.Path(), _asset.Arguments());
    } else {
        _asset = asset;
    }
    Refresh();
}

void LocalizedText::SetArguments(std::vector<FormatArg> arguments) {
    _asset.SetArguments(std::move(arguments));
    Refresh();
}

void LocalizedText::Refresh() {
    // With an empty path nothing is touched: the widget keeps its text and onUpdateString stays
    // silent.
    if (_asset.IsEmpty()) return;
    _rendered = _asset.GetLocalizedString();
    if (Text* text = Target()) text->SetText(_rendered);
    onUpdateString(_rendered);
}

void LocalizedText::OnEnable() {
    Listen(Localization::OnLanguageChanged, &LocalizedText::LanguageChanged);
    Refresh();
}

void LocalizedText::LanguageChanged(Language) {
    Refresh();
}

}  // namespace engine
