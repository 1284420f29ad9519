// The gallery scene played as a person would, on the virtual clock with the
// off-screen renderer: it loads from the scene registry with every part in
// place and drawn, its button plays the button sound and opens the pop-up
// that Escape, the close button and the backdrop close, the switch changes
// the language (and follows a change made elsewhere), the slider sets the
// music's volume, and the scroll view moves under a drag.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

// Text first: LocalizedText.h uses it in an inline member.
#include "engine/ui/Text.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/i18n/Localization.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/component/common/ModalWindow.h"
#include "game/component/game/Tile.h"
#include "game/scenes/Scenes.h"
#include "tools/gallery/GalleryScene.h"

using namespace engine;
using App::Scenes::GalleryScene;

namespace {

class GallerySceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App::Scenes::RegisterAll(run.engine());
        run.engine().RegisterScene(GalleryScene::kName, GalleryScene::Build);
        run.LoadScene(GalleryScene::kName);
        Wait(1);
        gallery = GalleryScene::Find();
        ASSERT_NE(gallery, nullptr);
    }

    // Time passes in steps of 1/20 s: every frame is drawn, and the waits
    // here need no finer steps.
    void Wait(float seconds) { run.Seconds(seconds, 0.05f); }
    Localization& Texts() { return run.engine().Get<Localization>(); }
    SceneObject* Panel() { return gallery->window->Object(); }
    float PanelScale() { return Panel()->LocalScale().x; }
    std::string ButtonLabel() {
        return gallery->openButton->Object()->FindChild("Label")->GetComponent<LocalizedText>()->Rendered();
    }
    // Where the screenshots of this suite go, to be looked at by eye.
    static std::filesystem::path ShotPath(const std::string& name) {
        return std::filesystem::path(::testing::TempDir()) / ("gallery-" + name + ".png");
    }

    HeadlessRunner run{HeadlessRunner::Options{.render = true}};
    GalleryScene* gallery = nullptr;
};

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The screen is read as RGB24: three bytes a pixel, red first.
SDL_Color PixelAt(SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 3;
    return SDL_Color{p[0], p[1], p[2], 255};
}

TEST_F(GallerySceneTest, EveryPartIsBuiltAndTheScreenIsDrawn) {
    // The two columns hold the same text in their own language, whatever the current one.
    EXPECT_EQ(gallery->columnTitles[0]->GetText(), "Rules");
    EXPECT_EQ(gallery->columnTitles[1]->GetText(), "Правила");
    EXPECT_EQ(gallery->columnTexts[0]->GetText(),
              GalleryScene::FirstParagraph(GalleryScene::TextIn(Language::English, GalleryScene::kTextPath)));
    EXPECT_NE(gallery->columnTexts[1]->GetText().find("узор"), std::string::npos);
    EXPECT_EQ(gallery->columnTexts[0]->GetText().find('\n'), std::string::npos);  // one paragraph only
    EXPECT_EQ(ButtonLabel(), "Themes");

    // The looping music plays at the slider's volume; the cover sweeps on its own.
    EXPECT_EQ(gallery->music->PlayingClip(), "music");
    EXPECT_TRUE(gallery->music->IsPlaying());
    EXPECT_FLOAT_EQ(gallery->musicSlider->Value(), GalleryScene::kMusicVolume);
    const float fill = gallery->sweep->FillAmount();
    Wait(0.5f);
    EXPECT_NE(gallery->sweep->FillAmount(), fill);

    // The world strip shows five grown tiles under its place on the canvas,
    // one tile to 150 canvas units.
    ASSERT_EQ(gallery->strip->ChildCount(), 6);  // the frame and five tiles
    Canvas* canvas = Canvas::Of(gallery->stripPlace.Get());
    const Vec2 place = canvas->WorldToCanvas(canvas->ElementWorldPosition(gallery->stripPlace.Get()));
    const Rect placeRect = canvas->CanvasRectOf(gallery->stripPlace.Get());
    EXPECT_NEAR(place.y, placeRect.y + placeRect.h / 2, 0.5f);
    EXPECT_NEAR(canvas->WorldToCanvas(gallery->strip->Position()).y, place.y, 0.5f);
    const Vec2 left = canvas->WorldToCanvas({0, 0, 0}), right = canvas->WorldToCanvas({1, 0, 0});
    EXPECT_NEAR(right.x - left.x, GalleryScene::kCellUnits, 0.5f);
    int tiles = 0;
    for (SceneObject* child : gallery->strip->Children())
        if (child->GetComponent<App::Component::Game::Tile>()) {
            ++tiles;
            EXPECT_EQ(child->LocalScale(), Vec3::One()) << child->Name();
        }
    EXPECT_EQ(tiles, 5);

    // The screenshot is a real picture: many colours, and the tiles' light
    // faces where the strip stands.
    ASSERT_TRUE(run.Screenshot(ShotPath("en")));
    EXPECT_GT(std::filesystem::file_size(ShotPath("en")), 10000u);
    Surface shot(run.engine().Get<Renderer>().ReadPixels());
    ASSERT_TRUE(shot);
    std::set<Uint32> colours;
    for (int y = 0; y < shot->h; y += 2)
        for (int x = 0; x < shot->w; x += 2) {
            SDL_Color c = PixelAt(shot.get(), x, y);
            colours.insert(Uint32(c.r) << 16 | Uint32(c.g) << 8 | c.b);
        }
    EXPECT_GT(colours.size(), 2000u);
    const Vec2 tile = run.ScreenPointOf(gallery->strip->GetChild(1));  // the plus of chips
    int light = 0;
    for (int dx = -20; dx <= 20; ++dx) {
        SDL_Color c = PixelAt(shot.get(), static_cast<int>(tile.x) + dx, static_cast<int>(tile.y) + 12);
        if (c.r > 200 && c.g > 190 && c.b > 170) ++light;
    }
    EXPECT_GT(light, 10);
}

TEST_F(GallerySceneTest, TheButtonPlaysItsSoundAndOpensThePopUpThatClosesFourWays) {
    auto& audio = run.engine().Get<Audio>();
    enum class Close { Escape, Button, Corner, Backdrop };
    for (Close how : {Close::Escape, Close::Button, Close::Corner, Close::Backdrop}) {
        SCOPED_TRACE(static_cast<int>(how));
        Wait(0.3f);  // the last click has played out
        ASSERT_EQ(audio.OneShotsPlaying(), 0);
        ASSERT_EQ(PanelScale(), 0);

        run.Tap(gallery->openButton->Object());
        EXPECT_EQ(audio.OneShotsPlaying(), 1);
        Wait(0.6f);
        EXPECT_EQ(PanelScale(), 1);
        // The game clock stands still while the pop-up is open; a tap on
        // the panel leaves it open.
        EXPECT_EQ(run.engine().TimeScale(), 0);
        run.TapScreen(run.ScreenPointOf(Panel()) + Vec2{0, 40});
        EXPECT_EQ(PanelScale(), 1);

        switch (how) {
            case Close::Escape:
                run.PressEscape();
                break;
            case Close::Button:
                run.Tap(gallery->closeButton->Object());
                break;
            case Close::Corner:
                run.Tap(gallery->cornerCloseButton->Object());
                break;
            // The backdrop over the language switch: it closes the pop-up
            // and the switch beneath never hears the tap.
            case Close::Backdrop:
                run.Tap(gallery->languageToggle->Object());
                break;
        }
        EXPECT_EQ(Texts().CurrentLanguage(), Language::English);
        EXPECT_EQ(audio.OneShotsPlaying(), 1);  // every way of closing clicks
        Wait(0.4f);
        EXPECT_EQ(PanelScale(), 0);
        EXPECT_EQ(run.engine().TimeScale(), 1);
        // With the pop-up closed, Escape does nothing.
        run.PressEscape();
        Wait(0.2f);
        EXPECT_EQ(PanelScale(), 0);
    }

    // The open pop-up in a screenshot.
    run.Tap(gallery->openButton->Object());
    Wait(0.6f);
    EXPECT_TRUE(run.Screenshot(ShotPath("window")));
}

TEST_F(GallerySceneTest, TheSwitchChangesTheLanguageAndFollowsAChangeMadeElsewhere) {
    Toggle* toggle = gallery->languageToggle.Get();
    ASSERT_EQ(Texts().CurrentLanguage(), Language::English);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_TRUE(gallery->columnMarks[0]->ActiveSelf());
    EXPECT_FALSE(gallery->columnMarks[1]->ActiveSelf());

    run.Tap(toggle->Object());
    EXPECT_EQ(Texts().CurrentLanguage(), Language::Russian);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(ButtonLabel(), "Темы");
    EXPECT_EQ(gallery->languageName->Rendered(), "Русский");
    EXPECT_FALSE(gallery->columnMarks[0]->ActiveSelf());
    EXPECT_TRUE(gallery->columnMarks[1]->ActiveSelf());
    // The columns keep their own languages.
    EXPECT_EQ(gallery->columnTitles[0]->GetText(), "Rules");
    EXPECT_EQ(gallery->columnTitles[1]->GetText(), "Правила");
    Wait(0.5f);
    EXPECT_TRUE(run.Screenshot(ShotPath("ru")));

    run.Tap(toggle->Object());
    EXPECT_EQ(Texts().CurrentLanguage(), Language::English);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(ButtonLabel(), "Themes");
    EXPECT_EQ(gallery->languageName->Rendered(), "English");

    Texts().SetLanguage(Language::Russian);
    run.Frames(1);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(gallery->columnMarks[1]->ActiveSelf());
    run.Tap(toggle->Object());
    EXPECT_EQ(Texts().CurrentLanguage(), Language::English);
}

TEST_F(GallerySceneTest, TheSliderSetsTheMusicVolumeAndTheScrollViewMoves) {
    Slider* slider = gallery->musicSlider.Get();
    Canvas* canvas = Canvas::Of(slider->Object());
    const Rect track = canvas->ScreenRectOf(slider->handleRect->Parent());
    const float y = track.y + track.h / 2;
    const Vec2 handle = run.ScreenPointOf(slider->handleRect);

    // Dragged past the left end: silent, with the muted icon.
    run.Drag(handle, {track.x - 40, y});
    EXPECT_EQ(slider->Value(), 0);
    EXPECT_EQ(gallery->music->volume, 0);
    EXPECT_EQ(gallery->musicIcon->sprite, "Sprites/Icon/music_off");
    EXPECT_TRUE(gallery->music->IsPlaying());
    // A press at three quarters of the groove.
    run.TapScreen({track.x + track.w * 0.75f, y});
    EXPECT_NEAR(slider->Value(), 0.75f, 0.01f);
    EXPECT_NEAR(gallery->music->volume, 0.75f, 0.01f);
    EXPECT_EQ(gallery->musicIcon->sprite, "Sprites/Icon/music");

    ScrollRect* scroll = gallery->scroll.Get();
    EXPECT_EQ(scroll->HorizontalNormalizedPosition(), 0);
    const Vec2 from = run.ScreenPointOf(scroll->Object());
    run.Drag(from, {from.x - 200, from.y});
    const float moved = scroll->HorizontalNormalizedPosition();
    EXPECT_GT(moved, 0);
    EXPECT_LT(moved, 1);
    // Far past the end: the last card stops at the viewport's edge.
    run.Drag(from, {from.x - 3000, from.y}, 30);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 1, 1e-3);
    EXPECT_TRUE(run.Screenshot(ShotPath("scrolled")));
}

}  // namespace
