// The main menu's object tree and its wiring.
//
// Components that read their settings when they wake are made on an inactive
// object, given their settings, and woken by activating it (Kit::Wake).
#include "game/scenes/MainMenuScene.h"

// Text first: LocalizedText.h uses it in an inline member.
#include "engine/ui/Text.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/Configuration.h"
#include "game/component/common/Alpha.h"
#include "game/component/common/Fader.h"
#include "game/component/common/ModalWindow.h"
#include "game/component/common/Move.h"
#include "game/component/common/PrintText.h"
#include "game/component/common/ShakeScale.h"
#include "game/component/common/TextTimer.h"
#include "game/component/common/Version.h"
#include "game/component/layout/LandscapeLayout.h"
#include "game/component/mainmenu/AbstractWindow.h"
#include "game/component/mainmenu/BoardTheme.h"
#include "game/component/mainmenu/ControlSlider.h"
#include "game/component/mainmenu/ExitWindow.h"
#include "game/component/mainmenu/Gift.h"
#include "game/component/mainmenu/MainMenu.h"
#include "game/component/mainmenu/Mods.h"
#include "game/component/mainmenu/Rules.h"
#include "game/component/mainmenu/Settings.h"
#include "game/component/shop/RubyCount.h"
#include "game/component/shop/ShopWindow.h"
#include "game/controller/LoadController.h"
#include "game/managers/DataManager.h"
#include "game/managers/EventManager.h"
#include "game/scenes/AchievementsSection.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/SceneKit.h"
#include "game/services/SceneLoader.h"

namespace App::Scenes {
using Component::Layout::LandscapeLayout;

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
namespace P = Kit::Palette;
namespace Common = Component::Common;
namespace Menu = Component::MainMenu;
using Screen = MainMenuScene::Screen;
using Window = MainMenuScene::Window;

// The reference column: 1080 × 1920 units in the middle of the canvas.
constexpr float kHalfHeight = 960;
// Round buttons of the panel's row: 1.2 times the base size, 30 units apart,
// so that five of them keep 40 units from the column's edges.
constexpr float kRoundScale = 1.2f;
constexpr float kRowSpacing = 30;
// The canvas's height in a landscape window.
constexpr float kLandscapeHeight = 1080;
// The scale of a window's column in a landscape window: a little under the
// panel's, so that a wide panel or two columns of a list keep clear of the
// edges, and less for the rules' long text.
constexpr float kWindowScale = 0.9f;
constexpr float kRulesScale = 0.85f;
// Where the gift box stands, from the bottom right corner of the screen.
constexpr Vec2 kGiftPlace{-220, 230};

using Kit::Wake;

SceneObject* Column(const std::string& name, SceneObject* parent) {
    return Kit::Centered(name, parent, {0, 0}, engine::Canvas::kReferenceSize);
}

using Kit::AddHitArea;
using Kit::OneLine;

// ---- the main panel ----

// A round button in a slot at the end of the panel's row; the row lays out
// the slots, so the button keeps its own scale for its wobble, which pops it
// in a little after the one before it.
engine::Button* RowButton(Screen& s, const std::string& name, const std::string& icon, Color tint) {
    const Vec2 size{144 * kRoundScale, 153 * kRoundScale};
    auto* slot = Kit::Node(name + "Slot", s.buttonRow, {0, 1}, {0.5f, 0.5f}, {0, 0}, size);
    engine::Button* button = Kit::RoundButton(name, slot, {0.5f, 0.5f}, {0, 0}, icon, tint, kRoundScale);
    auto* wobble = button->Object()->AddComponent<Common::ShakeScale>();
    wobble->shakeDelay = 0.12f + 0.08f * static_cast<float>(s.buttonRow->ChildCount());
    return button;
}

void BuildRubies(Screen& s) {
    auto* plate = Kit::Node("Rubies", s.panelRoot, {1, 1}, {0.5f, 0.5f}, {-220, -120}, {340, 150});
    s.rubies = plate;
    Kit::AddSliced(plate, "Hud/plate", {128, 128}, {44, 44})->raycastTarget = false;
    auto* ruby = Kit::Node("Ruby", plate, {0, 0.5f}, {0, 0.5f}, {22, 0}, {110, 110});
    Kit::AddImage(ruby, "Item/ruby")->raycastTarget = false;
    auto* valueObject = Kit::Node("Value", plate, {1, 0.5f}, {1, 0.5f}, {-24, 0}, {180, 100});
    auto* value = Kit::AddText(valueObject, "0", 68, P::White, true, engine::TextAnchor::MiddleCenter);
    Kit::OneLine(value);
    Wake(valueObject, [&] { valueObject->AddComponent<Common::RubyCount>()->countText = value; });
}

void BuildGift(Screen& s) {
    auto* root = Kit::Stretch("Gift", s.panelRoot);

    // The countdown, where the box will stand.
    auto* timer = Kit::Node("Timer", root, {1, 0}, {0.5f, 0.5f}, kGiftPlace, {380, 190});
    Kit::AddSliced(timer, "Hud/plate", {128, 128}, {44, 44})->raycastTarget = false;
    auto* wait = Kit::Node("Wait", timer, {0.5f, 1}, {0.5f, 1}, {0, -18}, {330, 56});
    OneLine(Kit::AddLabel(wait, "Localization/gift.wait", 42, P::Muted, false));
    auto* countObject = Kit::Node("Count", timer, {0.5f, 0}, {0.5f, 0}, {0, 20}, {330, 96});
    Kit::AddText(countObject, "00:20", 76, P::Gold)->wrap = false;
    auto* textTimer = countObject->AddComponent<Common::TextTimer>();

    // The box slides in from beyond the right edge of the screen.
    auto* box =
        Kit::Node("GiftBox", root, {1, 0}, {0.5f, 0.5f}, {kGiftPlace.x + 400, kGiftPlace.y}, {250, 250});
    Wake(box, [&] {
        Kit::AddImage(box, "Menu/gift_closed");
        // Not dimmed while it cannot be tapped yet: it is on its way in.
        box->AddComponent<engine::Button>()->disabledTint = Color::White();
        auto* move = box->AddComponent<Common::Move>();
        move->start = {kGiftPlace.x + 400, kGiftPlace.y};
        move->end = kGiftPlace;
        move->duration = 0.6f;
        move->easeType = engine::Ease::OutBack;
    });
    // Over the foot of the box once today's gift is taken: how long until the next.
    auto* next = Kit::Node("NextGift", box, {0.5f, 0}, {0.5f, 0.5f}, {0, 30}, {380, 150});
    Kit::AddSliced(next, "Hud/plate", {128, 128}, {44, 44})->raycastTarget = false;
    auto* nextWait = Kit::Node("Wait", next, {0.5f, 1}, {0.5f, 1}, {0, -14}, {340, 52});
    OneLine(Kit::AddLabel(nextWait, "Localization/gift.next", 40, P::Muted, false));
    auto* nextCount = Kit::Node("Count", next, {0.5f, 0}, {0.5f, 0}, {0, 12}, {340, 76});
    Kit::AddText(nextCount, "00:00:00", 60, P::Gold)->wrap = false;
    auto* nextTimer = nextCount->AddComponent<Common::TextTimer>();

    // What taking it brought: a line or two across the foot of the panel,
    // between the row of buttons and the box.
    auto* noteObject = Kit::Node("GiftNote", root, {0.5f, 0}, {0.5f, 0.5f}, {0, 400}, {1000, 130});
    auto* note = Kit::AddLabel(noteObject, "", 46, P::Gold);
    noteObject->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    // In a landscape window the foot of the column is taken: the note stands
    // in the room above the box.
    LandscapeLayout::Of(s.canvas)->Place(noteObject, {1, 0}, {0.5f, 0}, {kGiftPlace.x, 360}, {380, 240});

    Menu::Gift* gift = nullptr;
    Wake(root, [&] {
        gift = root->AddComponent<Menu::Gift>();
        gift->textTimer = textTimer;
        gift->timer = timer;
        gift->giftBox = box;
        gift->noteText = note;
        gift->nextGift = next;
        gift->nextTimer = nextTimer;
    });
    Kit::OnClick(box->GetComponent<engine::Button>(), gift, &Menu::Gift::TakeGift);
}

void BuildVersion(Screen& s) {
    auto* version = Kit::Node("Version", s.panelRoot, {0, 0}, {0, 0}, {40, 40}, {600, 60});
    Kit::AddText(version, "", 40, P::Muted, false, engine::TextAnchor::MiddleLeft)->color.a = 0.7f;
    auto* versionText = version->AddComponent<engine::LocalizedText>();
    // The argument before the text, so that the label never shows without it.
    versionText->SetArguments(Configuration::version);
    versionText->SetAsset("Localization/menu.version");
    version->AddComponent<Common::Version>()->versionText = versionText;
}

void BuildPanel(Screen& s, Controller::LoadController* load) {
    s.panelRoot = Kit::Stretch("MainPanel", s.canvas);
    Wake(s.panelRoot, [&] {
        s.panelRoot->AddComponent<engine::CanvasGroup>();
        auto* alpha = s.panelRoot->AddComponent<Common::Alpha>();
        s.panel = s.panelRoot->AddComponent<Menu::MainMenu>();
        s.panel->alpha = alpha;
    });
    s.column = Column("Column", s.panelRoot);
    Kit::Masthead(s.column, "Localization/menu.title");

    engine::Button* play = Kit::PillButton("Play", s.column, {0, -110}, {640, 190},
                                           "Localization/menu.button.play", P::Accent, P::AccentInk);
    play->Object()->AddComponent<Common::ShakeScale>()->shakeDelay = 0.1f;
    Kit::OnClick(play, load,
                 [](Controller::LoadController& l) { l.LoadScene(MainMenuScene::PlaySceneName()); });

    s.buttonRow = Kit::Centered("Buttons", s.column, {0, -400}, {1000, 200});
    auto* layout = s.buttonRow->AddComponent<engine::HorizontalLayoutGroup>();
    layout->childAlignment = engine::TextAnchor::MiddleCenter;
    layout->spacing = kRowSpacing;

    // In a landscape window the column keeps its order, closer together.
    auto* landscape = LandscapeLayout::Of(s.canvas);
    landscape->Place(play->Object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -150}, {640, 190});
    landscape->Place(s.buttonRow, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -380}, {1000, 200});

    BuildRubies(s);
    BuildVersion(s);
    BuildGift(s);
}

// ---- the windows ----

// A row of a dark panel: an icon and a name on the left.
SceneObject* ControlRow(SceneObject* panel, const std::string& name, float top, const std::string& icon,
                        const std::string& label, engine::Image** iconImage = nullptr) {
    auto* row = Kit::Node(name, panel, {0.5f, 1}, {0.5f, 1}, {0, -top}, {860, 130});
    auto* picture = Kit::Node("Icon", row, {0, 0.5f}, {0, 0.5f}, {0, 0}, {96, 96});
    auto* image = Kit::AddImage(picture, icon);
    image->raycastTarget = false;
    if (iconImage) *iconImage = image;
    auto* text = Kit::Node("Label", row, {0, 0.5f}, {0, 0.5f}, {120, 0}, {480, 90});
    OneLine(Kit::AddLabel(text, label, 56, P::White, true, engine::TextAnchor::MiddleLeft));
    return row;
}

// An on/off switch at the right end of `row`.
engine::Toggle* Switch(SceneObject* row) {
    auto* knob = Kit::Node("Switch", row, {1, 0.5f}, {1, 0.5f}, {0, 0}, {200, 120});
    AddHitArea(knob);
    const Kit::OnOff pictures = Kit::AddSwitch(Kit::Centered("Off", knob, {0, 0}, {176, 106}));
    auto* toggle = knob->AddComponent<engine::Toggle>();
    toggle->graphic = pictures.on;
    toggle->targetGraphic = pictures.off;
    return toggle;
}

// A volume slider across the panel, its hit area 130 units high around the groove.
engine::Slider* VolumeSlider(SceneObject* panel, const std::string& name, float top) {
    auto* object = Kit::Node(name, panel, {0.5f, 1}, {0.5f, 1}, {0, -top}, {860, 130});
    AddHitArea(object);
    auto* track = Kit::Node("Track", object, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {780, 52});
    return Kit::AddSlider(object, track, 96);
}

Menu::ControlSlider* VolumeControl(SceneObject* panel, const std::string& type, float top) {
    engine::Image* icon = nullptr;
    auto* row = ControlRow(panel, type == "music" ? "Music" : "Sound", top, "Icon/" + type,
                           "Localization/settings." + type, &icon);
    engine::Toggle* toggle = Switch(row);
    engine::Slider* slider = VolumeSlider(panel, type == "music" ? "MusicSlider" : "SoundSlider", top + 130);
    Menu::ControlSlider* control = nullptr;
    Wake(row, [&] {
        control = row->AddComponent<Menu::ControlSlider>();
        control->type = type;
        control->slider = slider;
        control->toggle = toggle;
        control->icon = icon;
        control->onSprite = Kit::Sprite("Icon/" + type);
        control->offSprite = Kit::Sprite("Icon/" + type + "_off");
    });
    Kit::Wire(slider->onValueChanged, control, [](Menu::ControlSlider& c, float) { c.UpdateSliderValue(); });
    Kit::Wire(toggle->onValueChanged, control, [](Menu::ControlSlider& c, bool) { c.UpdateToggleValue(); });
    return control;
}

// A check box with a name: one language of the switch.
engine::Toggle* LanguageChoice(SceneObject* row, const std::string& name, float x, const std::string& label) {
    auto* object = Kit::Node(name, row, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {410, 130});
    AddHitArea(object);
    const Kit::OnOff box =
        Kit::AddCheckBox(Kit::Node("Box", object, {0, 0.5f}, {0, 0.5f}, {10, 0}, {96, 96}));
    auto* text = Kit::Node("Label", object, {0, 0.5f}, {0, 0.5f}, {130, 0}, {270, 90});
    OneLine(Kit::AddLabel(text, label, 52, P::White, false, engine::TextAnchor::MiddleLeft));
    auto* toggle = object->AddComponent<engine::Toggle>();
    toggle->graphic = box.on;
    toggle->targetGraphic = box.off;
    return toggle;
}

SceneObject* DarkPanel(SceneObject* column, const std::string& name, float y, Vec2 size) {
    auto* panel = Kit::Centered(name, column, {0, y}, size);
    Kit::AddPanel(panel, P::Navy)->raycastTarget = false;
    return panel;
}

SceneObject* Rule(SceneObject* panel, float top) {
    auto* rule = Kit::Node("Rule", panel, {0.5f, 1}, {0.5f, 0.5f}, {0, -top}, {820, 3});
    Kit::AddImage(rule, "", Color{1, 1, 1, 0.14f})->raycastTarget = false;
    return rule;
}

// Where a part of a window's panel stands in a landscape window: its top
// edge's middle at `x`, `top` units below the panel's top.
void PlaceInPanel(LandscapeLayout* layout, SceneObject* part, float x, float top, Vec2 size,
                  Vec2 pivot = {0.5f, 1}) {
    layout->Place(part, {0.5f, 1}, pivot, {x, -top}, size);
}

void AddSettings(Screen& s) {
    Window w =
        MainMenuScene::MakeWindow(s, "Settings", "Localization/settings.title", P::Indigo, kWindowScale);
    auto* settings = MainMenuScene::AddWindow<Menu::Settings>(w);

    auto* panel = DarkPanel(w.column, "Controls", 120, {960, 1000});
    settings->musicSlider = VolumeControl(panel, "music", 40);
    SceneObject* firstRule = Rule(panel, 330);
    settings->soundSlider = VolumeControl(panel, "sound", 360);
    SceneObject* secondRule = Rule(panel, 650);
    SceneObject* language =
        ControlRow(panel, "Language", 680, "Icon/language", "Localization/settings.language");
    auto* choices = Kit::Node("Languages", panel, {0.5f, 1}, {0.5f, 1}, {0, -820}, {860, 130});

    // In a landscape window the panel is wide and low: music and sound side
    // by side with a line between them, the language below across the panel,
    // its name on the left and the choice on the right.
    constexpr float kHalf = 430, kRow = 800;
    w.layout->Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {1760, 510});
    PlaceInPanel(w.layout, panel->FindChild("Music"), -kHalf, 30, {kRow, 130});
    PlaceInPanel(w.layout, panel->FindChild("MusicSlider"), -kHalf, 160, {kRow, 130});
    PlaceInPanel(w.layout, secondRule, 0, 40, {3, 240}, {0.5f, 1});
    PlaceInPanel(w.layout, panel->FindChild("Sound"), kHalf, 30, {kRow, 130});
    PlaceInPanel(w.layout, panel->FindChild("SoundSlider"), kHalf, 160, {kRow, 130});
    PlaceInPanel(w.layout, firstRule, 0, 320, {1680, 3}, {0.5f, 0.5f});
    PlaceInPanel(w.layout, language, -kHalf, 350, {kRow, 130});
    PlaceInPanel(w.layout, choices, kHalf, 350, {860, 130});
    auto* group = choices->AddComponent<engine::ToggleGroup>();
    engine::Toggle* en = LanguageChoice(choices, "English", -215, "Localization/settings.language.en");
    engine::Toggle* ru = LanguageChoice(choices, "Russian", 215, "Localization/settings.language.ru");
    en->SetGroup(group);
    ru->SetGroup(group);
    settings->enToggle = en;
    settings->ruToggle = ru;
    Kit::Wire(en->onValueChanged, settings, [](Menu::Settings& window, bool on) {
        if (on) window.SetLanguage("en");
    });
    Kit::Wire(ru->onValueChanged, settings, [](Menu::Settings& window, bool on) {
        if (on) window.SetLanguage("ru");
    });

    MainMenuScene::AddBackButton(w, settings);
    MainMenuScene::AddMenuButton(s, "SettingsButton", "settings", P::Indigo, settings);
    w.root->SetActive(true);
}

void AddRules(Screen& s) {
    Window w = MainMenuScene::MakeWindow(s, "Rules", "Localization/rules.title", P::Accent, kRulesScale);
    // The ribbon's title in the accent's ink.
    w.column->FindChild("Ribbon")->FindChild("Title")->GetComponent<engine::Text>()->color = P::AccentInk;
    auto* rules = MainMenuScene::AddWindow<Menu::Rules>(w);

    // The text is long: it takes the column's width (40 units from each edge)
    // and the room down to the picture, at the smallest size a text may have;
    // the picture stands 20 units clear of it and of the back button.
    auto* textObject = Kit::Node("Text", w.column, {0.5f, 1}, {0.5f, 1}, {0, -310}, {1000, 1130});
    Kit::AddLabel(textObject, "Localization/rules.text", 40, P::Ivory, false, engine::TextAnchor::UpperLeft);
    rules->rulesText = textObject->AddComponent<Common::PrintText>();

    auto* picture = Kit::Centered("Picture", w.column, {0, -630}, {288, 180});
    Kit::AddImage(picture, "Menu/rules_picture")->raycastTarget = false;
    // The keys, with the picture (they pop in with it): above it upright,
    // below it in the landscape window's narrow right-hand column.
    auto* keys = Kit::Node("Keys", picture, {0.5f, 1}, {0.5f, 0}, {0, 12}, {1000, 150});
    engine::Text* keysText =
        Kit::AddLabel(keys, "Localization/rules.keys", 40, P::Muted, false, engine::TextAnchor::LowerCenter)
            ->Target();
    Wake(picture, [&] {
        auto* pop = picture->AddComponent<Common::ShakeScale>();
        pop->eventDisabled = true;
        rules->rulesImage = pop;
    });
    // In a landscape window the text takes the left of the column, as wide
    // as reads well, and the picture and the back button stand on its right.
    const float side = w.landscape.x * 0.5f - 404;
    w.layout->Place(textObject, {0, 1}, {0, 1}, {80, -300}, {1450, w.landscape.y - 340});
    w.layout->Place(picture, {0.5f, 0.5f}, {0.5f, 0.5f}, {side, 130}, {384, 240});
    w.layout->Place(keys, {0.5f, 0}, {0.5f, 1}, {0, -16}, {580, 300});
    w.layout->Follow([keysText](bool landscape) {
        keysText->alignment = landscape ? engine::TextAnchor::UpperCenter : engine::TextAnchor::LowerCenter;
    });
    w.backAt = {side, 160};
    engine::Button* back = MainMenuScene::AddBackButton(w, rules, false);
    rules->backButton = back->Object()->GetComponent<Common::ShakeScale>();

    MainMenuScene::AddMenuButton(s, "RulesButton", "rules", P::Accent, rules);
    w.root->SetActive(true);
}

// A small tile in a theme's tints on a piece of the board's tray: a plus of
// five chips on a 3 × 3 grid. The tray is a rounded plate in the board's
// colour (the board's own cell piece is a square meant to join its
// neighbours, and alone its corners stand out hard on the row).
void ThemePreview(SceneObject* parent, const Menu::BoardTheme& theme) {
    auto* tray = Kit::Node("Preview", parent, {0, 0.5f}, {0.5f, 0.5f}, {115, 0}, {184, 184});
    const Color base = Color::Hex(0x10173A);
    const Color trayTint{base.r * theme.board.r, base.g * theme.board.g, base.b * theme.board.b, 0.85f};
    Kit::AddPanel(tray, trayTint, 0.6f)->raycastTarget = false;
    const float side = 140;
    auto* tile = Kit::Centered("Tile", tray, {0, 0}, {side, side});
    Kit::AddImage(tile, "Tile/tile_dots3", theme.tile)->raycastTarget = false;
    const float xs[3] = {-0.2333f, 0, 0.2333f};
    const float ys[3] = {0.2633f, 0.03f, -0.2033f};
    const char* pattern = "101000101";
    for (int i = 0; i < 9; ++i) {
        if (pattern[i] != '0') continue;
        auto* chip = Kit::Centered("Chip", tile, {xs[i % 3] * side, ys[i / 3] * side},
                                   {0.1867f * side, 0.1867f * side});
        Kit::AddImage(chip, "Tile/chip", theme.chip)->raycastTarget = false;
    }
}

void AddMods(Screen& s) {
    Window w = MainMenuScene::MakeWindow(s, "Mods", "Localization/mods.title", P::Gold, kWindowScale);
    w.column->FindChild("Ribbon")->FindChild("Title")->GetComponent<engine::Text>()->color = P::GoldInk;
    auto* mods = MainMenuScene::AddWindow<Menu::Mods>(w);

    auto* text = Kit::Node("Text", w.column, {0.5f, 1}, {0.5f, 1}, {0, -320}, {960, 90});
    OneLine(Kit::AddLabel(text, "Localization/mods.text", 46, P::Muted, false), 36);

    auto* list = Kit::Node("Themes", w.column, {0.5f, 1}, {0.5f, 1}, {0, -440}, {920, 1000});
    auto* group = list->AddComponent<engine::ToggleGroup>();
    // In a landscape window the themes stand two to a line.
    w.layout->Place(text, {0.5f, 1}, {0.5f, 1}, {0, -305}, {1800, 90});
    w.layout->Place(list, {0.5f, 1}, {0.5f, 1}, {0, -420}, {1880, 480});
    float top = 0;
    int index = 0;
    for (const Menu::BoardTheme& theme : Menu::BoardTheme::All()) {
        auto* row = Kit::Node("Theme_" + theme.key, list, {0.5f, 1}, {0.5f, 1}, {0, -top}, {920, 230});
        const int line = index / 2;
        const float x = index % 2 == 0 ? -480.0f : 480.0f;
        w.layout->Place(row, {0.5f, 1}, {0.5f, 1}, {x, -250.0f * static_cast<float>(line)}, {920, 230});
        ++index;
        auto* face = Kit::AddPanel(row, P::Navy, 0.8f);
        ThemePreview(row, theme);
        auto* name = Kit::Node("Name", row, {0, 0.5f}, {0, 0.5f}, {250, 0}, {470, 100});
        OneLine(Kit::AddLabel(name, theme.NamePath(), 60, P::White, true, engine::TextAnchor::MiddleLeft));
        auto* box = Kit::Node("Box", row, {1, 0.5f}, {1, 0.5f}, {-50, 0}, {104, 104});
        auto* toggle = row->AddComponent<engine::Toggle>();
        toggle->graphic = Kit::AddCheckBox(box).on;
        toggle->targetGraphic = face;
        toggle->SetGroup(group);
        const std::string key = theme.key;
        Kit::Wire(toggle->onValueChanged, mods, [key](Menu::Mods& window, bool isOn) {
            if (isOn) window.SelectTheme(key);
        });
        mods->choices.push_back({key, toggle});
        top += 250;
    }

    MainMenuScene::AddBackButton(w, mods);
    MainMenuScene::AddMenuButton(s, "ModsButton", "theme", P::Gold, mods);
    w.root->SetActive(true);
}

// ---- the pop-ups ----

void AddShop(Screen& s) {
    ShopSection::Settings settings;
    // Over the panel's own ruby count, which the backdrop dims.
    settings.rubyAnchor = {1, 1};
    settings.rubyPosition = {-220, -120};
    settings.rubySize = {340, 150};
    settings.rubyCover = s.rubies;
    s.shop = ShopSection::Build(s.popups, s.fader, settings);

    engine::Button* button = RowButton(s, "ShopButton", "shop", P::Red);
    Component::Shop::ShopWindow* shop = s.shop.shop;
    Kit::OnClick(button, shop, &Component::Shop::ShopWindow::Open);
}

void AddExit(Screen& s) {
    auto* root = Kit::Centered("ExitWindow", s.popups, {0, 0}, {860, 660});
    Wake(root, [&] {
        Kit::AddPanel(root, P::Ivory);
        auto* window = root->AddComponent<Common::ModalWindow>();
        window->fader = s.fader;
        // Narrower than the ribbon's face, so a long title keeps clear of its ends.
        auto* titleObject = Kit::Ribbon(root, 0, {760, 246}, {500, 96}, P::Red);
        OneLine(Kit::AddLabel(titleObject, "Localization/exit.title", 60, P::White));
        auto* picture = Kit::Node("Icon", root, {0.5f, 1}, {0.5f, 0.5f}, {0, -230}, {110, 110});
        Kit::AddImage(picture, "Icon/exit", P::Grey)->raycastTarget = false;
        auto* text = Kit::Node("Text", root, {0.5f, 1}, {0.5f, 0.5f}, {0, -345}, {760, 80});
        OneLine(Kit::AddLabel(text, "Localization/exit.text", 46, P::Ink, false));
        auto* exit = root->AddComponent<Menu::ExitWindow>();
        Kit::OnClick(Kit::PillButton("Stay", root, {-200, -200}, {360, 150}, "Localization/exit.button.stay",
                                     P::Accent, P::AccentInk),
                     window, &Common::ModalWindow::Hide);
        Kit::OnClick(Kit::PillButton("Quit", root, {200, -200}, {360, 150}, "Localization/exit.button.quit",
                                     P::Red, P::White),
                     exit, &Menu::ExitWindow::Quit);
    });
}

}  // namespace

std::string MainMenuScene::PlaySceneName() {
    return engine::Engine::Current().HasScene(kLevelMap) ? std::string(kLevelMap)
                                                         : std::string(LevelScene::kName);
}

MainMenuScene::Window MainMenuScene::MakeWindow(Screen& s, const std::string& name, const std::string& title,
                                                Color ribbon, float landscapeScale) {
    Window w;
    w.layout = LandscapeLayout::Of(s.canvas);
    w.landscapeScale = landscapeScale;
    w.landscape = Vec2{1920, kLandscapeHeight} * (1 / landscapeScale);
    w.root = Kit::Stretch(name, s.windows);
    w.root->SetActive(false);
    w.root->AddComponent<engine::CanvasGroup>();
    w.root->AddComponent<Common::Alpha>();
    // Taps anywhere on an open window stay on it: nothing of the panel below reacts.
    AddHitArea(w.root);
    w.column = Column("Column", w.root);
    // A landscape window widens the column to the canvas's shape; the ribbon
    // keeps its place at the top.
    w.layout->Place(w.column, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, w.landscape, landscapeScale);
    auto* titleObject = Kit::Ribbon(w.column, -170, {800, 260}, {600, 100}, ribbon);
    OneLine(Kit::AddLabel(titleObject, title, 64, P::White));
    return w;
}

void MainMenuScene::Wire(Menu::AbstractWindow& window, Window& w) {
    window.alpha = w.root->GetComponent<Common::Alpha>();
}

engine::Button* MainMenuScene::AddMenuButton(Screen& s, const std::string& name, const std::string& icon,
                                             Color tint, Menu::AbstractWindow* window) {
    engine::Button* button = RowButton(s, name, icon, tint);
    Menu::MainMenu* panel = s.panel;
    // The window opens first, so that its back button is already listening
    // when the panel's close is raised: it vanishes then and wobbles in from
    // nothing once the window has faded in (the other way round it stood at
    // full size through the fade, vanished, and only then wobbled in).
    Kit::OnClick(button, std::tuple{panel, window}, [](Menu::MainMenu& menu, Menu::AbstractWindow& opened) {
        opened.OpenWindow();
        menu.CloseWindow();
    });
    return button;
}

engine::Button* MainMenuScene::AddBackButton(Window& w, Menu::AbstractWindow* window, bool popsIn) {
    engine::Button* back = Kit::PillButton("Back", w.column, {0, -kHalfHeight + 160}, {500, 160},
                                           "Localization/common.button.back", P::Indigo, P::White);
    w.layout->Place(back->Object(), {0.5f, 0}, {0.5f, 0.5f}, w.backAt, {500, 160});
    auto* wobble = back->Object()->AddComponent<Common::ShakeScale>();
    wobble->eventDisabled = !popsIn;
    wobble->shakeDelay = 0.1f;
    Kit::OnClick(back, window, &Menu::AbstractWindow::CloseWindow);
    return back;
}

void MainMenuScene::Build() {
    Screen s;
    // Entered straight (a test, a run that names this scene), the scene
    // brings its own loader and the run's services.
    Services::SceneLoader::Instance();
    Managers::EventManager::Instance();
    Kit::MakeMusicManager();
    Managers::DataManager::Instance();
    Kit::MakeCamera();

    // The backdrop first: components run each frame in the order their
    // objects were made, and Escape must reach an open pop-up's backdrop
    // (which closes it) before the windows and the exit question look at it.
    s.popups = Kit::MakeCanvas("Popups", 20);
    LandscapeLayout::Add(s.popups, {1920, ShopSection::kLandscapeHeight});
    s.fader = ShopSection::MakeBackdrop(s.popups);

    auto* controller = SceneObject::Create("LoadController");
    auto* load = controller->AddComponent<Controller::LoadController>();

    s.canvas = Kit::MakeCanvas("MenuCanvas", 0);
    LandscapeLayout::Add(s.canvas, {1920, kLandscapeHeight});
    BuildPanel(s, load);
    s.windows = Kit::Stretch("Windows", s.canvas);

    AddSettings(s);
    AddRules(s);
    AddShop(s);
    AchievementsSection::Add(s);
    AddMods(s);
    AddExit(s);
}

}  // namespace App::Scenes
