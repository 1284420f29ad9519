// The gallery's object tree and its wiring.
#include "tools/gallery/GalleryScene.h"

// Text first: LocalizedText.h uses it in an inline member.
#include "engine/ui/Text.h"

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/i18n/Localization.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/component/common/Fader.h"
#include "game/component/common/ModalWindow.h"
#include "game/component/game/Tile.h"
#include "game/component/game/TileBackground.h"
#include "game/scenes/SceneKit.h"

namespace App::Scenes {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
namespace P = Kit::Palette;
using Component::Common::Fader;
using Component::Common::ModalWindow;
using Component::Game::Tile;
using Component::Game::TileBackground;

// The screen is a column of 1080 × 1920 units in the middle of the canvas;
// a taller or wider window adds room around it, never inside it. Its parts
// hang from the column's top, each at its own distance (units from the top)
// and height, and stay 40 units clear of the edges.
constexpr float kWidth = 1000;  // the width of the panels and rows
constexpr float kTitleTop = 45, kTitleHeight = 130;
constexpr float kColumnsTop = 185, kColumnsHeight = 570;
constexpr float kStripTop = 770, kStripHeight = 200;
constexpr float kPicturesTop = 980, kPicturesHeight = 160;
constexpr float kScrollTop = 1155, kScrollHeight = 270;
constexpr float kControlsTop = 1440, kControlsHeight = 270;
constexpr float kButtonTop = 1728, kButtonHeight = 136;

using Kit::AddHitArea;

SceneObject* Row(const std::string& name, SceneObject* column, float top, float height) {
    return Kit::Node(name, column, {0.5f, 1}, {0.5f, 1}, {0, -top}, {kWidth, height});
}

engine::Image* AddPanel(SceneObject* object, Color tint) {
    auto* panel = Kit::AddPanel(object, tint);
    panel->raycastTarget = false;
    return panel;
}

// ---- the two languages side by side ----

void BuildColumns(GalleryScene& g, SceneObject* column) {
    auto* panel = Row("Languages", column, kColumnsTop, kColumnsHeight);
    AddPanel(panel, P::Navy);
    auto* rule = Kit::Node("Rule", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {3, kColumnsHeight - 120});
    Kit::AddImage(rule, "", Color{1, 1, 1, 0.14f})->raycastTarget = false;

    const engine::Language languages[] = {engine::Language::English, engine::Language::Russian};
    const char* names[] = {"Localization/settings.language.en", "Localization/settings.language.ru"};
    for (int i = 0; i < 2; ++i) {
        const engine::Language language = languages[i];
        const float x = i == 0 ? -250.0f : 250.0f;
        auto* side = Kit::Node(i == 0 ? "English" : "Russian", panel, {0.5f, 1}, {0.5f, 1}, {x, -36},
                               {440, kColumnsHeight - 72});

        // Each column names its own language in that language.
        auto* heading = Kit::Node("Heading", side, {0, 1}, {0, 1}, {0, 0}, {440, 52});
        g.columnHeadings[i] = Kit::AddText(heading, GalleryScene::TextIn(language, names[i]), 40, P::Muted,
                                           true, engine::TextAnchor::MiddleLeft);
        auto* mark = Kit::Node("Mark", side, {0, 1}, {0, 1}, {0, -58}, {96, 8});
        Kit::AddImage(mark, "", P::Accent)->raycastTarget = false;
        g.columnMarks[i] = mark;

        auto* title = Kit::Node("Title", side, {0, 1}, {0, 1}, {0, -76}, {440, 76});
        g.columnTitles[i] = Kit::AddText(title, GalleryScene::TextIn(language, GalleryScene::kTitlePath), 60,
                                         P::White, true, engine::TextAnchor::MiddleLeft);
        auto* text = Kit::Node("Text", side, {0, 1}, {0, 1}, {0, -164}, {440, kColumnsHeight - 72 - 164});
        g.columnTexts[i] = Kit::AddText(
            text, GalleryScene::FirstParagraph(GalleryScene::TextIn(language, GalleryScene::kTextPath)), 40,
            P::Ivory, false, engine::TextAnchor::UpperLeft);
    }
}

// ---- the world strip: five real tiles on the board frame ----

void BuildStrip(GalleryScene& g, SceneObject* column) {
    // The strip's centre: the rows hang by their top edge.
    g.stripPlace = Kit::Stretch("Centre", Row("BoardPlace", column, kStripTop, kStripHeight));

    auto* root = SceneObject::Create("BoardStrip");
    g.strip = root;
    // The frame's pieces land on the board's own cell positions, (0.5, -1.5)
    // and on for one row of five; the frame is then moved to centre the row
    // on the strip's origin.
    auto* frameObject = SceneObject::Create("Frame", root);
    auto* frame = frameObject->AddComponent<TileBackground>();
    frame->tileSize = 1;
    frame->UseBoardSprites();
    frame->SetData(std::vector<std::vector<int>>(5, std::vector<int>{1}));
    const Vec2 first = TileBackground::GetPosition(0, 0);
    frameObject->SetLocalPosition({-first.x - 2, -first.y, 0});

    // Chips stand where a pattern has "0": a plus, a ring and a cross.
    std::string cross;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) cross += (r == c || r + c == 4) ? '0' : '1';
    const struct {
        Tile::Template design;
        std::string value;
    } tiles[] = {{Tile::Design(3, 1), "101000101"},
                 {Tile::Design(4, 1), "0000011001100000"},
                 {Tile::Design(5, 1), cross},
                 {Tile::JokerDesign(1), "joker"},
                 {Tile::BombDesign(1), "bomb"}};
    int i = 0;
    for (const auto& t : tiles) {
        SceneObject* object = t.design();
        object->SetParent(root);
        object->SetLocalPosition({static_cast<float>(i - 2), 0, 0});
        object->SetActive(true);
        auto* tile = object->GetComponent<Tile>();
        tile->SetValue(i, t.value);
        // The ring tile shows the selection glow; a tap on any tile toggles its own.
        if (i == 1) tile->ToggleGlow(true);
        tile->StartCoroutine(tile->Show(0.2f + 0.1f * static_cast<float>(i)), "gallery tile show");
        ++i;
    }
}

// ---- pictures as interface images ----

SceneObject* Picture(SceneObject* parent, const std::string& name, const std::string& sprite, float side) {
    auto* object = Kit::Node(name, parent, {0, 1}, {0.5f, 0.5f}, {0, 0}, {side, side});
    Kit::AddImage(object, sprite)->raycastTarget = false;
    return object;
}

void BuildPictures(GalleryScene& g, SceneObject* column) {
    auto* row = Row("Pictures", column, kPicturesTop, kPicturesHeight);
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->childAlignment = engine::TextAnchor::MiddleCenter;
    layout->spacing = 18;

    Picture(row, "Star1", "Item/star_full", 124);
    Picture(row, "Star2", "Item/star_full", 124);
    Picture(row, "Star3", "Item/star_empty", 124);
    auto* freeze = Picture(row, "Freeze", "Item/booster_freeze", 164);
    // The dark cover of an active booster, swept round by the turns it has
    // left; here it sweeps to and fro on its own.
    auto* cover = Kit::Stretch("Cover", freeze);
    auto* sweep = Kit::AddImage(cover, "Hud/booster_overlay");
    sweep->fillMethod = engine::FillMethod::Radial360;
    sweep->fillOrigin = engine::FillOrigin::Top;
    sweep->raycastTarget = false;
    g.sweep = sweep;
    auto* help = Picture(row, "Help", "Item/booster_help", 164);
    auto* badge = Kit::Node("Badge", help, {1, 1}, {0.5f, 0.5f}, {-18, -18}, {64, 64});
    Kit::AddImage(badge, "Ui/badge", P::Red)->raycastTarget = false;
    auto* count = Kit::Node("Count", badge, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 2}, {64, 56});
    Kit::AddText(count, "3", 40, P::White);
    Picture(row, "X2", "Item/booster_x2", 164);
}

// ---- a sideways scroll view of the game's pictures ----

void BuildScroll(GalleryScene& g, SceneObject* column) {
    auto* view = Row("Scroll", column, kScrollTop, kScrollHeight);
    // The recessed track catches the drags; the cards are clipped a little
    // inside its rim.
    Kit::AddSliced(view, "Ui/panel_inset", {96, 96}, {32, 32}, 1.25f);
    auto* viewport = Kit::Stretch("Viewport", view, 10);
    auto* content = Kit::Node("Content", viewport, {0, 0.5f}, {0, 0.5f}, {0, 0}, {0, kScrollHeight - 20});
    auto* layout = content->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = 20;
    layout->padding = {14, 14, 10, 10};
    layout->childAlignment = engine::TextAnchor::MiddleLeft;
    layout->fitWidth = true;

    const struct {
        const char* sprite;
        const char* label;
    } items[] = {
        {"Item/booster_freeze", "booster.type.freeze"},
        {"Item/booster_help", "booster.type.help"},
        {"Item/booster_x2", "booster.type.x2"},
        {"Item/ruby", "common.rubies"},
        {"Item/turns", "game.turns"},
        {"Item/timer", "game.time"},
        {"Item/star_full", "game.score"},
        {"Menu/gift_closed", "gift.title"},
        {"Menu/achievement_done", "achievements.complete"},
        {"Item/lock", "levels.locked"},
    };
    for (const auto& item : items) {
        auto* card = Kit::Node(item.label, content, {0, 1}, {0.5f, 0.5f}, {0, 0}, {270, 230});
        Kit::AddPanel(card, P::Ivory, 0.6f)->raycastTarget = false;
        auto* picture = Kit::Node("Picture", card, {0.5f, 1}, {0.5f, 1}, {0, -16}, {96, 96});
        auto* image = Kit::AddImage(picture, item.sprite);
        image->preserveAspect = true;
        image->raycastTarget = false;
        auto* label = Kit::Node("Label", card, {0.5f, 0}, {0.5f, 0}, {0, 18}, {250, 96});
        Kit::AddLabel(label, std::string("Localization/") + item.label, 40, P::Ink, false);
    }

    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->viewport = viewport;
    g.scroll = scroll;
}

// ---- the language switch and the music slider ----

// A row of the controls panel: an icon and a name on the left.
SceneObject* ControlRow(SceneObject* panel, const std::string& name, float top, const std::string& icon,
                        const std::string& label, engine::Image** iconImage = nullptr) {
    auto* row = Kit::Node(name, panel, {0.5f, 1}, {0.5f, 1}, {0, -top}, {kWidth - 80, 125});
    auto* picture = Kit::Node("Icon", row, {0, 0.5f}, {0, 0.5f}, {0, 0}, {80, 80});
    auto* image = Kit::AddImage(picture, icon);
    image->raycastTarget = false;
    if (iconImage) *iconImage = image;
    auto* text = Kit::Node("Label", row, {0, 0.5f}, {0, 0.5f}, {100, 0}, {300, 80});
    Kit::AddLabel(text, label, 48, P::White, true, engine::TextAnchor::MiddleLeft);
    return row;
}

void BuildControls(GalleryScene& g, SceneObject* column) {
    auto* panel = Row("Controls", column, kControlsTop, kControlsHeight);
    AddPanel(panel, P::Navy);
    auto* rule = Kit::Node("Rule", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kWidth - 120, 3});
    Kit::AddImage(rule, "", Color{1, 1, 1, 0.14f})->raycastTarget = false;

    // The whole row is the switch's target, far more than the 120 units a finger needs.
    auto* language = ControlRow(panel, "Language", 10, "Icon/language", "Localization/settings.language");
    AddHitArea(language);
    auto* name = Kit::Node("Name", language, {1, 0.5f}, {1, 0.5f}, {-190, 0}, {300, 80});
    g.languageName = Kit::AddLabel(name, "Localization/settings.language.en", 44, P::Muted, false,
                                   engine::TextAnchor::MiddleRight);
    const Kit::OnOff knob =
        Kit::AddSwitch(Kit::Node("Switch", language, {1, 0.5f}, {1, 0.5f}, {0, 0}, {160, 96}));
    auto* toggle = language->AddComponent<engine::Toggle>();
    toggle->graphic = knob.on;
    toggle->targetGraphic = knob.off;
    g.languageToggle = toggle;

    engine::Image* musicIcon = nullptr;
    auto* music = ControlRow(panel, "Music", kControlsHeight - 135, "Icon/music",
                             "Localization/settings.music", &musicIcon);
    g.musicIcon = musicIcon;
    // The slider's hit area is 120 units high around its 48-unit groove.
    auto* sliderObject = Kit::Node("Slider", music, {1, 0.5f}, {1, 0.5f}, {0, 0}, {540, 125});
    AddHitArea(sliderObject);
    auto* track = Kit::Node("Track", sliderObject, {1, 0.5f}, {1, 0.5f}, {-20, 0}, {480, 48});
    auto* slider = Kit::AddSlider(sliderObject, track, 80);
    slider->SetValueWithoutNotify(GalleryScene::kMusicVolume);
    g.musicSlider = slider;
}

// ---- the button and its pop-up ----

void BuildButton(GalleryScene& g, SceneObject* column) {
    auto* place = Row("ButtonPlace", column, kButtonTop, kButtonHeight);
    g.openButton = Kit::PillButton("Open", place, {0, 0}, {560, kButtonHeight},
                                   "Localization/menu.button.mods", P::Accent, P::AccentInk);
}

void BuildWindow(GalleryScene& g) {
    auto* windows = Kit::MakeCanvas("Windows", 20);
    auto* backdrop = Kit::Stretch("Fader", windows);
    Kit::AddImage(backdrop, "", P::Backdrop);
    backdrop->AddComponent<engine::Button>()->pressedScale = 1;
    auto* fader = backdrop->AddComponent<Fader>();
    fader->showFade = 0.6f;

    auto* panel = Kit::Centered("Window", windows, {0, 0}, {900, 780});
    AddPanel(panel, P::Ivory)->raycastTarget = true;  // taps on the panel stay on it
    auto* title = Kit::Ribbon(panel, -10, {620, 192}, {440, 90}, P::Indigo);
    Kit::AddLabel(title, "Localization/mods.title", 56, P::White);
    auto* logo = Kit::Node("Logo", panel, {0.5f, 1}, {0.5f, 1}, {0, -120}, {384, 300});
    Kit::AddImage(logo, "Menu/logo")->raycastTarget = false;
    auto* text = Kit::Node("Text", panel, {0.5f, 1}, {0.5f, 1}, {0, -430}, {780, 130});
    Kit::AddLabel(text, "Localization/mods.text", 48, P::Ink, false);
    g.closeButton = Kit::PillButton("Close", panel, {0, -270}, {480, 136}, "Localization/common.button.close",
                                    P::Indigo, P::White);
    auto* corner = Kit::Node("CornerClose", panel, {1, 1}, {0.5f, 0.5f}, {-30, -30}, {124, 132});
    Kit::AddImage(corner, "Ui/button_close");
    g.cornerCloseButton = corner->AddComponent<engine::Button>();

    auto* window = panel->AddComponent<ModalWindow>();
    window->fader = fader;
    // As in the game's pop-ups, the game clock stands still while it is open.
    window->stopTimer = true;
    g.window = window;
}

}  // namespace

void GalleryScene::Build() {
    Kit::MakeCamera();

    auto* root = SceneObject::Create("Gallery");
    root->SetTag(kTag);
    root->SetActive(false);
    auto* g = root->AddComponent<GalleryScene>();

    auto* musicSource = root->AddComponent<engine::AudioSource>();
    musicSource->clip = "music";
    musicSource->loop = true;
    musicSource->volume = kMusicVolume;
    musicSource->playOnEnable = true;
    g->music = musicSource;
    g->sound = root->AddComponent<engine::AudioSource>();

    auto* canvas = Kit::MakeCanvas("Canvas", 0);
    auto* column = Kit::Centered("Column", canvas, {0, 0}, engine::Canvas::kReferenceSize);
    auto* title = Row("Title", column, kTitleTop, kTitleHeight);
    Kit::AddLabel(title, "Localization/menu.title", 100, P::White);
    BuildColumns(*g, column);
    BuildStrip(*g, column);
    BuildPictures(*g, column);
    BuildScroll(*g, column);
    BuildControls(*g, column);
    BuildButton(*g, column);
    BuildWindow(*g);

    root->SetActive(true);
}

GalleryScene* GalleryScene::Find() {
    SceneObject* object = SceneObject::FindWithTag(kTag);
    return object ? object->GetComponent<GalleryScene>() : nullptr;
}

std::string GalleryScene::TextIn(engine::Language language, std::string_view path) {
    auto& localization = engine::Localization::Instance();
    const std::string key(engine::Localization::KeyOf(path));
    for (engine::Language table : {language, engine::Language::English}) {
        const auto& texts = localization.Table(table);
        if (auto it = texts.find(key); it != texts.end()) return it->second;
    }
    return std::string(path);
}

std::string GalleryScene::FirstParagraph(const std::string& text) {
    return text.substr(0, text.find("\n\n"));
}

void GalleryScene::OnEnable() {
    Listen(engine::Localization::OnLanguageChanged, &GalleryScene::LanguageChanged);
    Listen(ModalWindow::OnClosing, &GalleryScene::WindowClosing);
    if (auto* b = openButton.Get()) Listen(b->onClick, &GalleryScene::OpenWindow);
    if (auto* b = closeButton.Get()) Listen(b->onClick, &GalleryScene::CloseWindow);
    if (auto* b = cornerCloseButton.Get()) Listen(b->onClick, &GalleryScene::CloseWindow);
    if (auto* t = languageToggle.Get()) Listen(t->onValueChanged, &GalleryScene::ShowRussian);
    if (auto* s = musicSlider.Get()) Listen(s->onValueChanged, &GalleryScene::SetMusicVolume);
}

void GalleryScene::OnDisable() {
    _sweepTween.Kill();
}

void GalleryScene::Start() {
    ShowLanguage(engine::Localization::Instance().CurrentLanguage());
    if (auto* s = musicSlider.Get()) SetMusicVolume(s->Value());
    if (engine::Image* image = sweep.Get()) {
        // To and fro, on the game clock: it stands still while the pop-up is open.
        _sweepTween = engine::Tweens::ToFloat([image] { return image->FillAmount(); },
                                              [image](float f) { image->SetFillAmount(f); }, 0, 2.5f)
                          .SetEase(engine::Ease::InOutSine)
                          .SetLoops(-1, engine::LoopType::Yoyo)
                          .SetTarget(image);
    }
    PlaceStrip();
}

void GalleryScene::LateUpdate() {
    PlaceStrip();
}

void GalleryScene::PlaceStrip() {
    SceneObject* root = strip.Get();
    SceneObject* place = stripPlace.Get();
    engine::Camera* camera = engine::Camera::Main();
    engine::Canvas* canvas = place ? engine::Canvas::Of(place) : nullptr;
    if (!root || !camera || !canvas) return;
    // The camera shows as many world units as the canvas holds tiles, so a
    // tile keeps its size on the canvas; the strip then sits under its place.
    const float canvasHeight = canvas->Size().y;
    if (canvasHeight > 0) camera->orthographicSize = canvasHeight / (2 * kCellUnits);
    const engine::Vec3 p = canvas->ElementWorldPosition(place);
    root->SetPosition({p.x, p.y, 0});
}

void GalleryScene::OpenWindow() {
    if (auto* s = sound.Get()) s->PlayOneShot("button");
    if (auto* w = window.Get()) w->Show();
}

void GalleryScene::CloseWindow() {
    if (auto* w = window.Get()) w->Hide();
}

// Every way of closing sounds the same click: the close buttons, a tap on
// the backdrop and Escape.
void GalleryScene::WindowClosing() {
    if (auto* s = sound.Get()) s->PlayOneShot("button");
}

void GalleryScene::ShowRussian(bool russian) {
    engine::Localization::Instance().SetLanguage(russian ? engine::Language::Russian
                                                         : engine::Language::English);
}

void GalleryScene::SetMusicVolume(float volume) {
    if (auto* m = music.Get()) m->SetVolume(volume);
    if (auto* icon = musicIcon.Get())
        icon->sprite = Kit::Sprite(volume > 0 ? "Icon/music" : "Icon/music_off");
}

void GalleryScene::LanguageChanged(engine::Language language) {
    ShowLanguage(language);
}

void GalleryScene::ShowLanguage(engine::Language language) {
    const bool russian = language == engine::Language::Russian;
    // Without notice: the switch follows a change made elsewhere and must not
    // set the language again.
    if (auto* t = languageToggle.Get()) t->SetIsOnWithoutNotify(russian);
    if (auto* name = languageName.Get())
        name->SetAsset(russian ? "Localization/settings.language.ru" : "Localization/settings.language.en");
    for (int i = 0; i < 2; ++i) {
        const bool current = (i == 1) == russian;
        if (auto* mark = columnMarks[i].Get()) mark->SetActive(current);
        if (auto* heading = columnHeadings[i].Get()) heading->color = current ? P::Accent : P::Muted;
    }
}

}  // namespace App::Scenes
