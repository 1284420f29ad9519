// Building blocks of the scene builders.
#include "game/scenes/SceneKit.h"

#include "engine/audio/AudioSource.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/component/common/UpRiseAnimation.h"
#include "game/component/layout/CameraBackground.h"
#include "game/component/layout/LandscapeLayout.h"
#include "game/component/level/LevelStars.h"
#include "game/managers/MusicManager.h"

namespace App::Scenes::Kit {
using Component::Layout::CameraBackground;
using Component::Layout::LandscapeLayout;

// AddImage puts this prefix on itself, so its callers give the name without the folder: "Ui/panel"
// becomes "Sprites/Ui/panel". A component made without AddImage, such as the camera's background,
// has to call this first.
std::string Sprite(const std::string& name) {
    return "Sprites/" + name;
}

engine::SceneObject* MakeCanvas(const std::string& name, int sortingOrder) {
    auto* object = engine::SceneObject::Create(name);
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    return object;
}

// Both anchors are the same point, so `size` is the object's real size whatever the parent's, and
// `position` runs from that point of the parent to the object's pivot. Y grows upwards: under an
// anchor of {0.5, 1} a negative y moves the object down from the parent's top edge.
engine::SceneObject* Node(const std::string& name, engine::SceneObject* parent, engine::Vec2 anchor,
                          engine::Vec2 pivot, engine::Vec2 position, engine::Vec2 size) {
    auto* object = engine::SceneObject::Create(name, parent);
    auto& rect = object->EnsureRect();
    rect.anchorMin = anchor;
    rect.anchorMax = anchor;
    rect.pivot = pivot;
    rect.sizeDelta = size;
    object->SetLocalPosition({position.x, position.y, 0});
    return object;
}

engine::SceneObject* Centered(const std::string& name, engine::SceneObject* parent, engine::Vec2 position,
                              engine::Vec2 size) {
    return Node(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

engine::SceneObject* Stretch(const std::string& name, engine::SceneObject* parent, float inset) {
    auto* object = engine::SceneObject::Create(name, parent);
    auto& rect = object->EnsureRect();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    // The anchors span the parent, so sizeDelta is the difference from the parent's size, and the
    // inset counts once for each side. An inset of 20 in a parent 1080 wide leaves 1040.
    rect.sizeDelta = {-2 * inset, -2 * inset};
    return object;
}

engine::Image* AddImage(engine::SceneObject* object, const std::string& sprite, engine::Color tint) {
    auto* image = object->AddComponent<engine::Image>();
    // An empty name must stay empty and not turn into the bare "Sprites/"; AddHitArea relies on
    // this to get an image with no picture.
    image->sprite = sprite.empty() ? std::string() : Sprite(sprite);
    image->color = tint;
    return image;
}

// The sprite's size and its border are scaled together, so the corners keep their proportions
// while the middle stretches. At a scale of 0.5 the panel's 192 unit sprite counts as 96 and its
// 64 unit corners as 32.
engine::Image* AddSliced(engine::SceneObject* object, const std::string& sprite, engine::Vec2 spriteSize,
                         engine::Vec2 inset, float scale, engine::Color tint) {
    auto* image = AddImage(object, sprite, tint);
    image->sliceSpriteSize = spriteSize * scale;
    image->sliceBorder = inset * scale;
    return image;
}

engine::Text* AddText(engine::SceneObject* object, const std::string& text, float size, engine::Color color,
                      bool bold, engine::TextAnchor alignment) {
    auto* label = object->AddComponent<engine::Text>(text, size);
    label->color = color;
    label->bold = bold;
    label->alignment = alignment;
    // A label usually lies over a button's face, and the press has to reach the button beneath.
    label->raycastTarget = false;
    return label;
}

engine::LocalizedText* AddLabel(engine::SceneObject* object, const std::string& path, float size,
                                engine::Color color, bool bold, engine::TextAnchor alignment) {
    // The text starts empty because its words come from the asset at `path`. It is added before
    // the LocalizedText, whose Target() is the text that OneLine later adjusts.
    AddText(object, "", size, color, bold, alignment);
    auto* localized = object->AddComponent<engine::LocalizedText>();
    localized->SetAsset(path);
    return localized;
}

// The line never breaks: a long translation is drawn smaller instead, down to `minSize`. The
// masthead's title, for example, may shrink from 120 to 64.
engine::Text* OneLine(engine::Text* text, float minSize) {
    text->wrap = false;
    text->bestFit = true;
    text->minFontSize = minSize;
    return text;
}

engine::LocalizedText* OneLine(engine::LocalizedText* label, float minSize) {
    OneLine(label->Target(), minSize);
    return label;
}

// Full transparency hides the image, but it stays a raycast target, unlike the decorative pictures
// here, so it catches presses over the object's whole rectangle.
engine::Image* AddHitArea(engine::SceneObject* object) {
    return AddImage(object, "", engine::Color{1, 1, 1, 0});
}

engine::Image* AddPanel(engine::SceneObject* object, engine::Color tint, float scale) {
    return AddSliced(object, "Ui/panel", {192, 192}, {64, 64}, scale, tint);
}

// Returns the title's node and not the ribbon, so the caller can put its text straight on it. The
// scale follows from the height: a ribbon 88 high gets 0.5, which makes its 128 unit ends 64 wide,
// so `size.x` should leave room for both ends.
engine::SceneObject* Ribbon(engine::SceneObject* parent, float y, engine::Vec2 size, engine::Vec2 titleSize,
                            engine::Color tint) {
    auto* ribbon = Node("Ribbon", parent, {0.5f, 1}, {0.5f, 0.5f}, {0, y}, size);
    AddSliced(ribbon, "Ui/ribbon", {512, 176}, {128, 0}, size.y / 176.0f, tint)->raycastTarget = false;
    return Node("Title", ribbon, {0.5f, 0.58f}, {0.5f, 0.5f}, {0, 0}, titleSize);
}

engine::Button* CloseButton(engine::SceneObject* panel) {
    // The button overhangs the panel's corner: its centre is 30 units inside both edges, while its
    // half sizes are 66 and 70, so it sticks out by 36 on the right and 40 at the top.
    auto* object = Node("Close", panel, {1, 1}, {0.5f, 0.5f}, {-30, -30}, {132, 140});
    AddImage(object, "Ui/button_close");
    return object->AddComponent<engine::Button>();
}

namespace {

// The "on" picture is a child that covers the "off" one. Both are returned as they were made, so
// showing the right one is left to whoever holds the pair. Neither catches presses; the control
// needs a raycast target elsewhere.
OnOff AddOnOff(engine::SceneObject* object, const std::string& off, const std::string& on) {
    OnOff pictures;
    pictures.off = AddImage(object, off);
    pictures.off->raycastTarget = false;
    pictures.on = AddImage(Stretch("On", object), on);
    pictures.on->raycastTarget = false;
    return pictures;
}

}  // namespace

OnOff AddCheckBox(engine::SceneObject* box) {
    return AddOnOff(box, "Ui/check_off", "Ui/check_on");
}

OnOff AddSwitch(engine::SceneObject* knob) {
    return AddOnOff(knob, "Ui/toggle_off", "Ui/toggle_on");
}

engine::Slider* AddSlider(engine::SceneObject* object, engine::SceneObject* track, float handleSide) {
    // The height is read from sizeDelta, so the track must have a fixed height, as Node gives it.
    // On a track stretched vertically this would be the difference from its parent's height, and
    // the scale below would come out wrong.
    const float height = track->EnsureRect().sizeDelta.y;
    AddSliced(track, "Ui/slider_track", {480, 48}, {24, 0}, height / 48.0f)->raycastTarget = false;
    auto* fillObject = Stretch("Fill", track);
    auto* fill = AddImage(fillObject, "Ui/slider_fill", Palette::Accent);
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->raycastTarget = false;
    // The handle is made after the fill so that it lies over it. The track, fill and knob all
    // ignore presses, so `object` needs a hit area of its own for the slider to be dragged.
    auto* handle = Node("Handle", track, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {handleSide, handleSide});
    auto* knob = AddImage(handle, "Ui/slider_handle");
    knob->raycastTarget = false;
    auto* slider = object->AddComponent<engine::Slider>();
    slider->fillImage = fill;
    slider->handleRect = handle;
    slider->targetGraphic = knob;
    return slider;
}

engine::Slider* AddGauge(engine::SceneObject* object, engine::Image* fill) {
    auto* slider = object->AddComponent<engine::Slider>();
    slider->fillImage = fill;
    slider->interactable = false;
    // A slider that is not interactable shows its target graphic in the disabled tint; white
    // leaves the fill's own colour unchanged.
    slider->disabledTint = engine::Color::White();
    slider->targetGraphic = fill;
    return slider;
}

Component::Level::LevelStars* StarRow(engine::SceneObject* parent, float y, const StarRowSizes& sizes) {
    auto* row = Node("Stars", parent, {0.5f, 1}, {0.5f, 0.5f}, {0, y}, sizes.row);
    auto* stars = row->AddComponent<Component::Level::LevelStars>();
    for (int i = 0; i < 3; ++i) {
        const bool middle = i == 1;
        // The stars stand left to right around the row's centre: with a spacing of 200 their x is
        // -200, 0 and 200. The middle one is raised by `rise` and the outer two lowered by `drop`.
        const engine::Vec2 at{static_cast<float>(i - 1) * sizes.spacing, middle ? sizes.rise : -sizes.drop};
        const float s = middle ? sizes.middleSide : sizes.side;
        auto* slot = Centered("Slot" + std::to_string(i + 1), row, at, {s, s});
        AddImage(slot, "Item/star_empty")->raycastTarget = false;
        auto* star = Centered("Star" + std::to_string(i + 1), row, at, {s, s});
        // The animation must have its settings before it first wakes, so the star is built while
        // inactive. The slot beneath needs no such care and stays visible as the empty place.
        Wake(star, [&] {
            AddImage(star, "Item/star_full")->raycastTarget = false;
            star->AddComponent<engine::CanvasGroup>();
            auto* drop = star->AddComponent<Component::Common::UpRiseAnimation>();
            drop->isIndependentUpdate = true;
            drop->easeType = engine::Ease::OutBack;
            // The index follows the order on screen, so stars[0] is the left one.
            stars->stars[static_cast<size_t>(i)] = drop;
        });
    }
    return stars;
}

engine::SceneObject* Masthead(engine::SceneObject* column, const std::string& title) {
    auto* logo = Centered("Logo", column, {0, 470}, {620, 484});
    AddImage(logo, "Menu/logo")->raycastTarget = false;
    auto* name = Centered("Title", column, {0, 160}, {1000, 160});
    OneLine(AddLabel(name, title, 120, Palette::White), 64);
    // In a landscape window the logo is smaller, to leave the room under the
    // title that the upright column has.
    if (auto* layout = LandscapeLayout::Of(column)) {
        // 434 × 339 is 0.7 of the upright logo, and both parts move down towards the middle. A
        // column without a LandscapeLayout keeps the upright places alone.
        layout->Place(logo, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {434, 339});
        layout->Place(name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 50}, {1000, 160});
    }
    return name;
}

engine::Button* RoundButton(const std::string& name, engine::SceneObject* parent, engine::Vec2 anchor,
                            engine::Vec2 position, const std::string& icon, engine::Color tint, float scale) {
    const engine::Vec2 size{144 * scale, 153 * scale};
    auto* object = Node(name, parent, anchor, {0.5f, 0.5f}, position, size);
    AddImage(object, "Ui/button_round", tint);
    auto* button = object->AddComponent<engine::Button>();
    // The icon sits on the face, whose centre is at 0.43 of the height from the top.
    const float iconSide = 72 * scale;
    // Anchors count from the bottom, so 0.43 from the top is 0.57 here. The icon ignores presses
    // and leaves them to the button's face.
    auto* glyph = Node("Icon", object, {0.5f, 0.57f}, {0.5f, 0.5f}, {0, 0}, {iconSide, iconSide});
    AddImage(glyph, "Icon/" + icon)->raycastTarget = false;
    return button;
}

engine::Button* PillButton(const std::string& name, engine::SceneObject* parent, engine::Vec2 position,
                           engine::Vec2 size, const std::string& label, engine::Color tint,
                           engine::Color ink) {
    auto* object = Centered(name, parent, position, size);
    // The pill's rounded ends keep their shape at any length.
    const float scale = size.y / 136.0f;
    AddSliced(object, "Ui/button_pill", {384, 136}, {64, 0}, scale, tint);
    auto* button = object->AddComponent<engine::Button>();
    // The label keeps 30 units clear at each end and sits a little above the middle. A pill of 600
    // × 136 gives it 540 × 81.6 with a font size of about 46; the pill must be wider than 60.
    auto* text = Node("Label", object, {0.5f, 0.58f}, {0.5f, 0.5f}, {0, 0}, {size.x - 60, size.y * 0.6f});
    OneLine(AddLabel(text, label, size.y * 0.34f, ink));
    return button;
}

// Components added during `setup` wake only at the last line, with their fields already filled in.
// `setup` runs before this returns, so it may capture the caller's locals by reference. The object
// ends up active even if it was inactive before.
void Wake(engine::SceneObject* object, const std::function<void()>& setup) {
    object->SetActive(false);
    setup();
    object->SetActive(true);
}

}  // namespace App::Scenes::Kit

namespace App::Scenes::Kit {

engine::SceneObject* StretchEdges(const std::string& name, engine::SceneObject* parent, float left,
                                  float bottom, float right, float top) {
    auto* object = engine::SceneObject::Create(name, parent);
    auto& rect = object->EnsureRect();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {-(left + right), -(bottom + top)};
    // Unequal margins move the centre by half their difference. With 100 on the left and 20 on the
    // right, a parent 1000 wide gives a width of 880 shifted 40 to the right, so the edges fall at
    // 100 and 980.
    object->SetLocalPosition({(left - right) * 0.5f, (bottom - top) * 0.5f, 0});
    return object;
}

engine::SceneObject* MakeMusicManager(bool active) {
    auto* object = engine::SceneObject::Create("MusicManager");
    // The same order as in Wake, written out because the object may have to stay inactive at the
    // end: the manager must hold both sources before it wakes. Only the music source gets a clip
    // and loops.
    object->SetActive(false);
    auto* music = object->AddComponent<engine::AudioSource>();
    music->clip = "music";
    music->loop = true;
    auto* sound = object->AddComponent<engine::AudioSource>();
    auto* manager = object->AddComponent<Managers::MusicManager>();
    manager->music = music;
    manager->sound = sound;
    object->SetActive(active);
    return object;
}

engine::SceneObject* MakeCamera() {
    auto* camera = engine::SceneObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->SetLocalPosition({0, 0, -10});
    camera->AddComponent<engine::Camera>();
    auto* background = engine::SceneObject::Create("Background", camera);
    // This cancels the camera's z of -10, so the background lies at z 0 and moves along with the
    // camera.
    background->SetLocalPosition({0, 0, 10});
    auto* sprite = background->AddComponent<engine::SpriteRenderer>(Sprite("Background/background"));
    sprite->sortingLayer = "Background";
    sprite->orderInLayer = -100;
    // Fit is called at once, after the sprite is in place, so the background already has its size
    // when the scene is built.
    background->AddComponent<CameraBackground>()->Fit();
    return camera;
}

}  // namespace App::Scenes::Kit
