// Shows a localized text asset in a `Text` widget and keeps it current: the
// text is made again whenever the asset or its arguments are set (even to
// the same values, so a caller that appends to the widget's text afterwards
// starts from the clean text each time), when the language changes, and when
// the component is enabled.
//
// The widget is the `Text` on the same object unless another is given with
// `SetTarget`. `onUpdateString` hears every text made, for displays that are
// not a plain `Text`.
//
// `SetAsset` keeps the arguments already set unless the asset brings its
// own, so a scene may set the arguments before or after the asset.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/i18n/Language.h"
#include "engine/i18n/LocalizedString.h"
#include "engine/ui/Text.h"

namespace engine {

class LocalizedText : public Component {
  public:
    using UpdateStringAction = void(const std::string&);
    InstanceEvent<UpdateStringAction> onUpdateString;

    void SetAsset(const LocalizedString& asset);
    void SetAsset(std::string path) { SetAsset(LocalizedString(std::move(path))); }
    const LocalizedString& Asset() const { return _asset; }
    bool HasAsset() const { return !_asset.IsEmpty(); }

    void SetArguments(std::vector<FormatArg> arguments);
    template <class... A>
    requires(sizeof...(A) > 0 &&
             (std::constructible_from<FormatArg, A> && ...)) void SetArguments(A&&... args) {
        SetArguments(std::vector<FormatArg>{FormatArg(std::forward<A>(args))...});
    }

    void SetTarget(Text* target);
    Text* Target();

    // Makes the text again now.
    void Refresh();
    // The text last made ("" before any asset is set).
    const std::string& Rendered() const { return _rendered; }

  protected:
    void OnEnable() override;

  private:
    void LanguageChanged(Language);

    LocalizedString _asset;
    Ref<Text> _target;
    std::string _rendered;
};

}  // namespace engine
