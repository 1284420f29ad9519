// The new-achievement banner over its backdrop, on the virtual clock: the
// drop in, the stay while the light turns and the way out; a tap or Escape
// that sends it away at once and one that comes too late; the tier's picture,
// name and goal in the player's number format.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/i18n/Localization.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/component/common/Fader.h"
#include "game/component/game/NewAchievement.h"
#include "game/entity/Achievement.h"

using namespace engine;
using App::Component::Common::Fader;
using App::Component::Game::NewAchievement;
using App::Entity::Achievement;

namespace {

class NewAchievementTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.Get<UiSystem>().screenSizeOverride = Vec2{1080, 1920};
        auto* canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        // Anchors at both corners and no extra size stretch the backdrop over the whole canvas,
        // which lets TapBackdrop hit it near a corner, away from the centred banner.
        auto* backdrop = Element("backdrop", canvas, {0, 0}, {1, 1}, {0, 0});
        backdrop->AddComponent<Image>();
        backdrop->AddComponent<Button>();
        fader = backdrop->AddComponent<Fader>();

        auto* root = Element("banner", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {800, 700});
        light = Element("light", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400});
        icon = Element("icon", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300})->AddComponent<Image>();
        auto* nameObject = Element("name", root, {0.5f, 0}, {0.5f, 0}, {700, 80});
        nameObject->AddComponent<Text>();
        name = nameObject->AddComponent<LocalizedText>();
        auto* goalObject = Element("goal", root, {0.5f, 0}, {0.5f, 0}, {700, 80});
        goalObject->AddComponent<Text>();
        goal = goalObject->AddComponent<LocalizedText>();
        banner = root->AddComponent<NewAchievement>();
        banner->fader = fader;
        banner->effectImage = light;
        banner->iconImage = icon;
        banner->localizedNameText = name;
        banner->localizedDescriptionText = goal;
    }

    // With equal anchors the size is the element's own. With anchors apart it is added to the span
    // between them, which is why the backdrop passes zero.
    static SceneObject* Element(const char* label, SceneObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                                Vec2 size) {
        auto* o = SceneObject::Create(label, parent);
        auto& rt = o->EnsureRect();
        rt.anchorMin = anchorMin;
        rt.anchorMax = anchorMax;
        rt.sizeDelta = size;
        return o;
    }
    void Seconds(float s) {
        // Steps are counted, not summed: 0.45 s gives 9.5, cut to 9 steps. Adding up floats could
        // slip in an extra frame and move the checks that sit close to a change of phase.
        for (int i = 0; i < static_cast<int>(s * 20 + 0.5f); ++i) engine.Step(0.05f);
    }
    void TapBackdrop() {
        engine.Get<Input>().Tap({40, 40});
        // The frame that handles the tap takes 0.05 s itself, which counts in the timings below.
        engine.Step(0.05f);
    }
    // Zero is the resting place in the middle of the canvas, positive is above it and negative
    // below.
    float Y() const { return banner->Object()->LocalPosition().y; }
    float Turn() const { return light->LocalEulerAngles().z; }

    Engine engine{EngineOptions{.virtualClock = true, .headless = true}};
    Fader* fader = nullptr;
    SceneObject* light = nullptr;
    Image* icon = nullptr;
    LocalizedText *name = nullptr, *goal = nullptr;
    NewAchievement* banner = nullptr;
};

// The phases are a drop of 0.5 s, a stay until 3.5 s and a way out until 4 s. The checks fall at
// 0.1, 0.55, 2.05, 3.55, 4.05 and 4.15 s, each a frame or more past the change it looks for.
TEST_F(NewAchievementTest, DropsInStaysThreeSecondsWhileTheLightTurnsAndLeavesDownwards) {
    banner->Show();
    EXPECT_TRUE(banner->IsShow());
    // No frame has run yet, so Show itself must put the banner at its start.
    EXPECT_FLOAT_EQ(Y(), banner->StartPosition().y);
    Seconds(0.1f);
    EXPECT_GT(Y(), 0) << "coming down from above";
    Seconds(0.45f);
    EXPECT_FLOAT_EQ(Y(), 0);
    Seconds(1.5f);
    // The light turns 360 degrees in 3 s, or 120 a second, starting at 0.5 s. At 2.05 s that is
    // about 186 degrees; the tolerance of 12 equals two frames.
    EXPECT_NEAR(Turn(), 180, 12) << "half a turn in half the stay";
    Seconds(1.5f);
    // At 3.55 s the banner is already leaving, and it counts as shown until it is gone.
    EXPECT_TRUE(banner->IsShow());
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Y(), banner->HidePosition().y);
    Seconds(0.1f);
    EXPECT_FALSE(banner->IsShow()) << "4 s in all";
    // The finished angle stays at 360 and does not wrap to 0; the next test relies on the same
    // value.
    EXPECT_FLOAT_EQ(Turn(), 360);

    // The game clock stopped: the banner waits where it stands.
    banner->Show();
    // Stopped 0.2 s into the drop, where one more moving frame would change Y.
    Seconds(0.2f);
    const float y = Y();
    engine.SetTimeScale(0);
    Seconds(1);
    EXPECT_FLOAT_EQ(Y(), y);
}

TEST_F(NewAchievementTest, ATapOrEscapeSendsItAwayAtOnceAndTheNextShowEndsTheLight) {
    // Both passes use the same banner, so the second also proves that it can be shown again after
    // being sent away early.
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "escape" : "tap");
        banner->Show();
        Seconds(1.5f);
        // At 1.5 s the light has turned for about 1 s, roughly 120 degrees.
        const float turned = Turn();
        if (escape) {
            engine.Get<Input>().KeyDown(Key::Escape);
            engine.Step(0.05f);
        } else {
            TapBackdrop();
        }
        // One frame after the dismissal the banner is still on its way out, so it moves away and
        // does not vanish.
        EXPECT_TRUE(banner->IsShow());
        Seconds(0.5f);
        EXPECT_FALSE(banner->IsShow());
        EXPECT_FLOAT_EQ(Y(), banner->HidePosition().y);
        EXPECT_GT(Turn(), turned) << "the light goes on by itself";
        // About 2 s after Show the light is near 186 degrees: further than at the tap but short of
        // its full turn, so the next Show meets a turn still running.
        EXPECT_LT(Turn(), 360);
        banner->Show();
        // Read before any frame: Show itself must finish the old turn, or it would run alongside
        // the new one.
        EXPECT_FLOAT_EQ(Turn(), 360) << "completed at once";
        // Longer than the 4 s a banner lasts, so the next pass starts with it hidden.
        Seconds(4.2f);
        EXPECT_FALSE(banner->IsShow());
    }
}

// On a window taller than the reference (a long phone) the banner waits
// wholly beyond the canvas's bottom, and again after the window grows taller
// still; it drops in from beyond the top.
TEST_F(NewAchievementTest, WaitsOutOfSightOnATallWindowAndAfterAResize) {
    auto& ui = engine.Get<UiSystem>();
    auto* canvas = Canvas::Of(banner->Object());
    const auto outOfSight = [&] {
        const Rect r = canvas->CanvasRectOf(banner->Object());
        // r.y + r.h is the top edge, and the canvas ends at 0. A top edge at -150 gives -20 and is
        // hidden; one at -100 gives 30, and the ribbon would still show.
        return r.y + r.h + 130 < 0;  // the ribbon stands 120 units over the panel
    };
    engine.Step(0.05f);
    // The second height arrives while the banner already waits below the first one, so its waiting
    // place must follow the window and not be fixed once.
    for (Vec2 screen : {Vec2{1080, 2340}, Vec2{1080, 2800}}) {
        SCOPED_TRACE(screen.y);
        ui.screenSizeOverride = screen;
        engine.Step(0.05f);
        EXPECT_TRUE(outOfSight()) << "at " << Y();
        banner->Show();
        // Y is measured from the centre: 350 is half the banner's height and 130 the margin used
        // above. On a canvas 2340 units high, Y must exceed 1170 + 480 = 1650.
        EXPECT_GT(Y() - 350 - 130, canvas->Size().y * 0.5f) << "drops in from beyond the top";
        Seconds(4.2f);
        EXPECT_FALSE(banner->IsShow());
        EXPECT_TRUE(outOfSight()) << "at " << Y();
    }
}

TEST_F(NewAchievementTest, ATapAfterItBeganToLeaveChangesNothing) {
    banner->Show();
    Seconds(3.9f);  // leaving since 3.5 s
    const float y = Y();
    // Makes sure the tap really falls into the way out; without this the checks below could pass
    // for the wrong reason.
    ASSERT_LT(y, 0);
    TapBackdrop();
    EXPECT_LE(Y(), y) << "still on its way down, not started again";
    // This reaches 4.15 s. A way out started again by the tap at 3.9 s would last until about 4.4
    // s and fail the next check.
    Seconds(0.2f);
    EXPECT_FALSE(banner->IsShow());
}

TEST_F(NewAchievementTest, ShowsTheTiersPictureNameAndGoalInThePlayersNumbers) {
    Achievement speed;
    speed.key = "lighting";
    speed.localizedName = LocalizedString("Localization/achievement.type.lighting.name");
    speed.localizedDescription = LocalizedString("Localization/achievement.type.lighting.goal");
    speed.levels.resize(3);
    speed.levels[0].goal = 3;
    speed.levels[1].goal = 2.5f;
    speed.levels[1].SetIcon("Sprites/Achievement/lighting_2");
    speed.levels[2].SetIcon("Sprites/Achievement/no_such_picture");

    auto& texts = Localization::Instance();
    texts.SetLanguage(Language::English);
    banner->SetData(speed, 1);
    EXPECT_EQ(icon->sprite, "Sprites/Achievement/lighting_2");
    EXPECT_TRUE(icon->Enabled());
    EXPECT_EQ(name->Rendered(), texts.Get("Localization/achievement.type.lighting.name"));
    EXPECT_EQ(goal->Rendered(), texts.Format("Localization/achievement.type.lighting.goal", "2.5"));
    EXPECT_NE(goal->Rendered().find("2.5"), std::string::npos);
    texts.SetLanguage(Language::Russian);
    // SetData is called again after the change of language, because the test expects the number to
    // be formatted there.
    banner->SetData(speed, 1);
    EXPECT_NE(goal->Rendered().find("2,5"), std::string::npos) << goal->Rendered();

    // A tier without a picture shows none rather than a plain square; an
    // index outside the tiers takes the nearest.
    banner->SetData(speed, 7);
    // Index 7 lands on the last tier, whose picture does not exist. The image was on for tier 1,
    // so SetData must switch it off.
    EXPECT_FALSE(icon->Enabled());
    banner->SetData(speed, -1);
    // Index -1 lands on tier 0 with its goal of 3, which reads the same in Russian because it has
    // no decimal separator.
    EXPECT_NE(goal->Rendered().find('3'), std::string::npos);
    // The language is set on a shared instance, so English is put back for whatever uses it next.
    texts.SetLanguage(Language::English);
}

}  // namespace
