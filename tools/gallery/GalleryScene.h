// The gallery: one screen that puts the presentation layer on show, for
// looking at the art and the widgets together and for screenshots
// (`--scene gallery`). Over the world camera and the deep background it
// shows the game's title; the rules' title and first paragraph in English
// and Russian side by side; a strip of the board with real tiles (chips,
// joker, bomb) drawn as world sprites on the board frame; stars and booster
// pictures as user-interface images, the freeze booster under a cover whose
// radial fill sweeps round; a sideways scroll view of the game's pictures
// with their names; a language switch; a music volume slider over the
// looping music; and a button that plays the button sound and opens a
// pop-up window over the shared backdrop.
//
// The component on the scene's "Gallery" object does the wiring: it adds its
// handlers to the widgets while enabled and drops them when disabled, keeps
// the switch in step with the language however it was changed, marks the
// column of the current language, and keeps the world strip under its place
// on the canvas (one tile is `kCellUnits` canvas units) whatever the
// window's shape.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/i18n/Language.h"
#include "engine/tween/Tween.h"

namespace engine {
class AudioSource;
class Button;
class Image;
class LocalizedText;
class ScrollRect;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace App::Component::Common {
class ModalWindow;
}

namespace App::Scenes {

class GalleryScene : public engine::Component {
  public:
    static constexpr const char* kName = "gallery";
    static constexpr const char* kTag = "Gallery";
    // The text shown in both languages: the rules' title and their first paragraph.
    static constexpr const char* kTitlePath = "Localization/rules.title";
    static constexpr const char* kTextPath = "Localization/rules.text";
    // Canvas units per world unit: the side of a tile of the strip on the canvas.
    static constexpr float kCellUnits = 150;
    // The music's volume when the gallery opens.
    static constexpr float kMusicVolume = 0.4f;

    static void Build();
    // The gallery of the loaded scene, or nullptr.
    static GalleryScene* Find();

    // The text at `path` in `language`: from that language's table, else the
    // English one, else the path itself (so a gap shows on screen).
    static std::string TextIn(engine::Language language, std::string_view path);
    // The first paragraph (up to the first blank line) of a text.
    static std::string FirstParagraph(const std::string& text);

    // Settings, set by Build.
    engine::Ref<App::Component::Common::ModalWindow> window;
    engine::Ref<engine::Button> openButton;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> cornerCloseButton;
    engine::Ref<engine::Toggle> languageToggle;
    engine::Ref<engine::LocalizedText> languageName;
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Image> musicIcon;
    engine::Ref<engine::AudioSource> music;
    engine::Ref<engine::AudioSource> sound;
    engine::Ref<engine::ScrollRect> scroll;
    engine::Ref<engine::Image> sweep;
    // The world root of the board strip and the canvas element it shows under.
    engine::Ref<engine::SceneObject> strip;
    engine::Ref<engine::SceneObject> stripPlace;
    // The two columns, English first: their titles, paragraphs, and the mark
    // under the heading of the column in the current language.
    std::array<engine::Ref<engine::Text>, 2> columnTitles;
    std::array<engine::Ref<engine::Text>, 2> columnTexts;
    std::array<engine::Ref<engine::Text>, 2> columnHeadings;
    std::array<engine::Ref<engine::SceneObject>, 2> columnMarks;

    // The widgets' handlers.
    void OpenWindow();
    void CloseWindow();
    void ShowRussian(bool russian);
    void SetMusicVolume(float volume);

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void LanguageChanged(engine::Language language);
    void WindowClosing();
    void ShowLanguage(engine::Language language);
    void PlaceStrip();

    engine::Tween _sweepTween;
};

}  // namespace App::Scenes
