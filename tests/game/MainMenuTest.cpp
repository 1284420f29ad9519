// The main menu on the headless runner, played through its buttons and keys
// as a player would: Escape routing between a window, the panel and the exit
// question; quitting; the gift's countdown on the game clock and its reward
// once a day; the settings applied and saved; the rules' show and its
// skipping; the board theme chosen and worn by the next level; and the main
// path from the loading screen through every window to the play button.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/data/Device.h"
#include "engine/data/KeyValueStore.h"
#include "engine/i18n/Localization.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/component/common/ModalWindow.h"
#include "game/component/common/TextTimer.h"
#include "game/component/mainmenu/BoardTheme.h"
#include "game/component/mainmenu/ControlSlider.h"
#include "game/component/mainmenu/DailyGift.h"
#include "game/component/mainmenu/Gift.h"
#include "game/component/mainmenu/Rules.h"
#include "game/component/mainmenu/Settings.h"
#include "game/managers/DataManager.h"
#include "game/managers/MusicManager.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/services/SceneLoader.h"
#include "tests/game/LevelSceneFixture.h"

namespace level_scene_test {
namespace {

using App::Component::Common::ModalWindow;
using App::Component::MainMenu::BoardTheme;
using App::Component::MainMenu::ControlSlider;
using App::Component::MainMenu::DailyGift;
using App::Component::MainMenu::Gift;
using App::Component::MainMenu::Rules;
using App::Managers::DataManager;
using App::Managers::MusicManager;
using App::Scenes::MainMenuScene;

// The main menu entered straight, in a small window (cheap software frames).
class MainMenuRun : public LevelSceneRun {
  public:
    explicit MainMenuRun(bool enter = true) : LevelSceneRun(270, 480) {
        engine::Device::SetNowOverride(engine::DateTime::FromLocal(2024, 3, 9, 12));
        if (!enter) return;
        runner.LoadScene(MainMenuScene::kName);
        runner.Frames(2);
    }
    ~MainMenuRun() { engine::Device::SetNowOverride(std::nullopt); }

    template <class T>
    T* On(const std::string& name) const {
        engine::SceneObject* object = Find(name);
        return object ? object->GetComponent<T>() : nullptr;
    }
    ModalWindow* ExitQuestion() const {
        return FindUnder("Popups", "ExitWindow")->GetComponent<ModalWindow>();
    }
    bool WindowShown(const std::string& name) const {
        engine::SceneObject* window = FindUnder("Windows", name);
        return window && window->ActiveSelf();
    }
    void Press(const std::string& button) {
        engine::SceneObject* object = Find(button);
        ASSERT_NE(object, nullptr) << button;
        runner.Tap(object);
    }
    // Opens a window by its panel button and waits until it has faded in.
    void Open(const std::string& button) {
        Press(button);
        runner.Seconds(0.7f);
    }
    // The back button of a window.
    engine::SceneObject* BackOf(const std::string& window) const {
        return FindUnder("Windows", window)->FindChild("Column")->FindChild("Back");
    }
    std::string TextOf(const std::string& name) const {
        auto* text = On<engine::Text>(name);
        return text ? text->GetText() : std::string("<none>");
    }
};

TEST(MainMenu, EscapeClosesTheWindowFirstAndAsksToQuitOnlyOnTheBarePanel) {
    MainMenuRun run;
    ModalWindow* question = run.ExitQuestion();
    // Every window starts hidden.
    for (const char* name : {"Settings", "Rules", "Mods"}) EXPECT_FALSE(run.WindowShown(name)) << name;

    run.runner.PressEscape();
    run.runner.Seconds(0.6f);
    EXPECT_TRUE(question->IsOpen());
    // A second Escape closes the question through the backdrop, and does not open it again.
    run.runner.PressEscape();
    run.runner.Seconds(0.6f);
    EXPECT_FALSE(question->IsOpen());

    run.Open("SettingsButton");
    ASSERT_TRUE(run.WindowShown("Settings"));
    run.runner.PressEscape();
    // The window closes; the panel comes back in 0.6 s, and only then may
    // Escape ask the question.
    run.runner.Seconds(0.35f);
    EXPECT_FALSE(run.WindowShown("Settings"));
    run.runner.PressEscape();
    run.runner.Frames(2);
    EXPECT_FALSE(question->IsOpen());
    run.runner.Seconds(0.4f);
    run.runner.PressEscape();
    run.runner.Frames(2);
    EXPECT_TRUE(question->IsOpen());
    // The closed window stayed closed through all of it.
    EXPECT_FALSE(run.WindowShown("Settings"));
}

TEST(MainMenu, QuitFromTheQuestionLogsAppExitAndEndsTheRun) {
    MainMenuRun run;
    run.runner.PressEscape();
    run.runner.Seconds(0.7f);
    EXPECT_FALSE(run.runner.engine().QuitRequested());
    run.runner.Tap(run.FindUnder("ExitWindow", "Quit"));
    EXPECT_TRUE(run.runner.engine().QuitRequested());
    EXPECT_EQ(run.Logged().back(), "app_exit");
}

TEST(MainMenu, ThePanelsWobblingButtonsVanishWithThePanelAndPopInWhenItIsBack) {
    MainMenuRun run;
    engine::SceneObject* play = run.Find("Play");
    EXPECT_FLOAT_EQ(play->LocalScale().x, 1);
    // Gone as the panel starts to close.
    run.Press("RulesButton");
    run.runner.Frames(1);
    EXPECT_FLOAT_EQ(play->LocalScale().x, 0);
    run.runner.Seconds(5);  // the rules' show is over
    run.runner.PressEscape();
    // 0.6 s until the panel is back, then the delay and the 0.5 s wobble.
    run.runner.Seconds(0.5f);
    EXPECT_FLOAT_EQ(play->LocalScale().x, 0);
    run.runner.Seconds(1.0f);
    EXPECT_NEAR(play->LocalScale().x, 1, 1e-4);
}

// A window's back button is not seen at full size before its wobble: from
// the tap on the panel button it stays at nothing until it wobbles in, and
// never vanishes once it has begun to show. Every time the window opens.
TEST(MainMenu, AWindowsBackButtonWobblesInFromNothing) {
    MainMenuRun run;
    for (const char* window : {"Settings", "Mods", "Settings"}) {
        SCOPED_TRACE(window);
        engine::SceneObject* back = run.BackOf(window);
        run.Press(std::string(window) + "Button");
        bool shown = false;
        for (int frame = 0; frame < 90; ++frame) {
            run.runner.Frames(1);
            const float scale = back->LocalScale().x;
            if (shown) {
                EXPECT_GT(scale, 0.0f) << "frame " << frame;
            }
            shown = shown || scale > 0;
        }
        EXPECT_NEAR(back->LocalScale().x, 1, 1e-4);
        run.runner.PressEscape();
        run.runner.Seconds(1.5f);
    }
}

TEST(Gift, CountsDownOnTheGameClockSlidesInAndStartsOverOnReentry) {
    MainMenuRun run;
    auto* gift = run.On<Gift>("Gift");
    ASSERT_NE(gift, nullptr);
    engine::SceneObject* box = run.Find("GiftBox");
    auto* button = box->GetComponent<engine::Button>();
    EXPECT_EQ(run.TextOf("Count"), "00:20");
    EXPECT_FALSE(button->interactable);

    run.runner.Seconds(10);
    EXPECT_EQ(run.TextOf("Count"), "00:10");
    {
        // The countdown stands still while the game clock does.
        engine::ClockHold hold = run.runner.engine().HoldClock("test");
        run.runner.Seconds(5);
        EXPECT_EQ(run.TextOf("Count"), "00:10");
    }
    run.runner.Seconds(10.2f);
    EXPECT_EQ(run.TextOf("Count"), "00:00");
    // The countdown shrinks away (0.5 s), then the box slides in (0.6 s).
    run.runner.Seconds(0.6f);
    EXPECT_EQ(run.Find("Timer"), nullptr);
    EXPECT_FALSE(button->interactable);
    run.runner.Seconds(0.8f);
    EXPECT_TRUE(button->interactable);
    const engine::Vec3 place = box->LocalPosition();
    // Re-activated every 5 s: put back and tappable again until taken.
    button->interactable = false;
    box->SetLocalPosition({0, 0, 0});
    run.runner.Seconds(5.1f);
    EXPECT_TRUE(button->interactable);
    EXPECT_FLOAT_EQ(box->LocalPosition().x, place.x);

    const int before = DataManager::Instance().Progress().Ruby();
    run.runner.Tap(box);
    run.runner.Seconds(0.6f);
    EXPECT_FLOAT_EQ(box->LocalScale().x, 0);
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(DataManager::Instance().Progress().Ruby(), before + DailyGift::kRubies);
    run.runner.Seconds(6);
    EXPECT_FALSE(button->interactable);  // taken: no more re-activation

    // Back in the menu: a new countdown of 20 s.
    run.runner.LoadScene(MainMenuScene::kName);
    run.runner.Frames(2);
    EXPECT_EQ(run.TextOf("Count"), "00:20");
    run.runner.Seconds(3);
    EXPECT_EQ(run.TextOf("Count"), "00:17");
}

// The moment `utc` seconds after the epoch as a clock `offsetHours` from UTC
// shows it: a time zone move is the same moment with another local date.
engine::DateTime InZone(std::int64_t utc, int offsetHours) {
    const std::time_t shifted = static_cast<std::time_t>(utc + offsetHours * 3600);
    std::tm local{};
    gmtime_r(&shifted, &local);
    return engine::DateTime{.year = local.tm_year + 1900,
                            .month = local.tm_mon + 1,
                            .day = local.tm_mday,
                            .hour = local.tm_hour,
                            .minute = local.tm_min,
                            .second = local.tm_sec,
                            .epochSeconds = utc};
}

// Today's gift taken on an earlier visit: the box still counts down and
// slides in, but comes closed, says how long until the next gift and cannot
// be tapped; once the next day has come and that count has run out it
// opens, and a tap grants the new day's gift.
TEST(Gift, TakenTodayTheBoxComesClosedWithTheTimeToTheNextGift) {
    MainMenuRun run(false);
    auto& store = run.runner.Store();
    const engine::DateTime now = engine::DateTime::FromLocal(2024, 3, 9, 23, 59, 0);
    engine::Device::SetNowOverride(now);
    store.SetInt(DailyGift::kDayKey, DailyGift::DayOf(now));
    run.runner.LoadScene(MainMenuScene::kName);
    run.runner.Frames(2);
    auto* gift = run.On<Gift>("Gift");
    engine::SceneObject* box = run.Find("GiftBox");
    auto* button = box->GetComponent<engine::Button>();
    EXPECT_EQ(run.TextOf("Count"), "00:20");  // the countdown as ever

    run.runner.Seconds(21.5f);  // counted down and slid in
    EXPECT_TRUE(gift->ClosedForToday());
    EXPECT_FALSE(button->interactable);
    engine::SceneObject* plate = run.FindUnder("GiftBox", "NextGift");
    ASSERT_NE(plate, nullptr);
    EXPECT_TRUE(plate->ActiveInHierarchy());
    EXPECT_EQ(plate->FindChild("Count")->GetComponent<engine::Text>()->GetText(), "00:59");
    run.runner.Seconds(6);  // no re-activation opens it
    EXPECT_FALSE(button->interactable);
    const int rubies = DataManager::Instance().Progress().Ruby();
    run.runner.Tap(box);
    run.runner.Seconds(0.6f);
    EXPECT_EQ(DataManager::Instance().Progress().Ruby(), rubies);
    EXPECT_FLOAT_EQ(box->LocalScale().x, 1) << "not taken away";

    // The next day: when the count has run out the box opens.
    engine::Device::SetNowOverride(now.AddSeconds(70));
    run.runner.Seconds(60);
    EXPECT_FALSE(gift->ClosedForToday());
    EXPECT_TRUE(button->interactable);
    EXPECT_FALSE(plate->ActiveInHierarchy());
    run.runner.Tap(box);
    EXPECT_EQ(DataManager::Instance().Progress().Ruby(), rubies + DailyGift::kRubies);
}

TEST(Gift, OneRewardPerLocalDayAndNoneWithinTwentyHoursHoweverTheClockOrTheZoneMoves) {
    MainMenuRun run;
    auto& store = run.runner.Store();
    auto& data = DataManager::Instance();
    constexpr std::int64_t kHour = 3600;
    constexpr std::int64_t t0 = 1709985600;  // 2024-03-09 12:00 UTC
    constexpr int kiritimati = 14, pagoPago = -11;
    struct Case {
        const char* what;
        std::function<void()> stored;
        engine::DateTime now;
        int granted;
    };
    const auto nothing = [] {};
    const auto fresh = [&] {
        store.DeleteKey(DailyGift::kDayKey);
        store.DeleteKey(DailyGift::kTimeKey);
    };
    const std::vector<Case> cases = {
        {"the first gift", fresh, InZone(t0, 0), 10},
        {"again the same day", nothing, InZone(t0 + 2 * kHour, 0), 0},
        {"the zone moved to tomorrow (Kiritimati)", nothing, InZone(t0 + 3 * kHour, kiritimati), 0},
        {"and back to today (Pago Pago)", nothing, InZone(t0 + 4 * kHour, pagoPago), 0},
        {"the date set forward a day", nothing, InZone(t0 + 25 * kHour, 0), 10},
        {"and back to the real day", nothing, InZone(t0 + 5 * kHour, 0), 0},
        {"the real next day, before the moved gift", nothing, InZone(t0 + 24 * kHour, kiritimati), 0},
        {"a new day 19 h 59 min after the last", nothing, InZone(t0 + 44 * kHour + 59 * 60, 0), 0},
        {"a new day 20 h after the last", nothing, InZone(t0 + 45 * kHour, 0), 10},
        {"20 h later but the same local day",
         [&] {
             store.SetString(DailyGift::kTimeKey, std::to_string(t0 - 11 * kHour));
             store.SetInt(DailyGift::kDayKey, 20240309);
         },
         InZone(t0 + 11 * kHour, 0), 0},
        // A save from before the moment was kept: the day alone.
        {"an old save, the same day",
         [&] {
             store.DeleteKey(DailyGift::kTimeKey);
             store.SetInt(DailyGift::kDayKey, 20240309);
         },
         InZone(t0, 0), 0},
        {"an old save, a clock set back a day", nothing, InZone(t0 - 24 * kHour, 0), 0},
        {"an old save, the next day", nothing, InZone(t0 + 24 * kHour, 0), 10},
        {"which now keeps the moment", nothing, InZone(t0 + 26 * kHour, pagoPago + 24), 0},
        // Values of another kind count as none.
        {"a stored text for the day",
         [&] {
             fresh();
             store.SetString(DailyGift::kDayKey, "yesterday");
         },
         InZone(t0, 0), 10},
        {"a stored float for the day",
         [&] {
             fresh();
             store.SetFloat(DailyGift::kDayKey, 20240309.0f);
         },
         InZone(t0, 0), 10},
        {"a moment that is not a number",
         [&] {
             fresh();
             store.SetString(DailyGift::kTimeKey, "soon");
         },
         InZone(t0, 0), 10},
    };
    for (const Case& c : cases) {
        c.stored();
        const int before = data.Progress().Ruby();
        EXPECT_EQ(DailyGift::Take(store, data, c.now), c.granted) << c.what;
        EXPECT_EQ(data.Progress().Ruby(), before + c.granted) << c.what;
        if (c.granted) {
            EXPECT_EQ(store.GetInt(DailyGift::kDayKey), DailyGift::DayOf(c.now)) << c.what;
            EXPECT_EQ(DailyGift::LastGrant(store), c.now.epochSeconds) << c.what;
        }
    }

    // Through the box: today's gift is taken already, so the box comes
    // closed; a tap on it grants nothing and brings no note.
    auto* gift = run.On<Gift>("Gift");
    run.runner.Seconds(22);
    EXPECT_TRUE(gift->ClosedForToday());
    const int before = data.Progress().Ruby();
    run.runner.Tap(run.Find("GiftBox"));
    run.runner.Frames(2);
    EXPECT_FALSE(gift->Taken());
    EXPECT_EQ(data.Progress().Ruby(), before);
    auto* note = run.On<engine::LocalizedText>("GiftNote");
    EXPECT_TRUE(note->Asset().Path().empty());
}

TEST(Gift, RubiesAtTheirLimitTakeWhatFitsAndAFullPurseKeepsTheDay) {
    MainMenuRun run;
    auto& store = run.runner.Store();
    auto& data = DataManager::Instance();
    constexpr int kMax = std::numeric_limits<int>::max();
    const engine::DateTime now = engine::DateTime::FromLocal(2024, 3, 9, 12);
    data.Progress().ChangeRuby(kMax - 3 - data.Progress().Ruby());
    EXPECT_EQ(DailyGift::Take(store, data, now), 3);
    EXPECT_EQ(data.Progress().Ruby(), kMax);

    // Full: the gift is still due, nothing is granted, nothing thrown, and
    // the box says why.
    store.DeleteKey(DailyGift::kDayKey);
    store.DeleteKey(DailyGift::kTimeKey);
    auto* gift = run.On<Gift>("Gift");
    run.runner.Seconds(22);
    run.runner.Tap(run.Find("GiftBox"));
    run.runner.Frames(2);
    EXPECT_EQ(gift->LastReward(), 0);
    EXPECT_EQ(data.Progress().Ruby(), kMax);
    EXPECT_FALSE(store.HasKey(DailyGift::kDayKey)) << "the day is not used up";
    EXPECT_TRUE(DailyGift::Available(store, engine::Device::LocalNow()));
    EXPECT_EQ(run.On<engine::LocalizedText>("GiftNote")->Asset().Path(), Gift::kFullText);
}

TEST(Settings, VolumesAreAppliedAndSavedAtOnceAndTheSwitchRestoresTheLevel) {
    MainMenuRun run;
    MusicManager* music = MusicManager::instance.Get();
    ASSERT_NE(music, nullptr);
    music->SetMusicVolume(0.7f);
    run.Open("SettingsButton");
    auto* musicControl = run.FindUnder("Controls", "Music")->GetComponent<ControlSlider>();
    auto* soundControl = run.FindUnder("Controls", "Sound")->GetComponent<ControlSlider>();
    // The window shows the volumes in effect.
    EXPECT_FLOAT_EQ(musicControl->slider->Value(), 0.7f);
    EXPECT_FLOAT_EQ(soundControl->slider->Value(), MusicManager::kDefaultSoundVolume);
    EXPECT_TRUE(musicControl->toggle->IsOn());

    // The music switch off: the slider drops to 0, the manager and the store have 0.
    run.runner.Tap(run.FindUnder("Music", "Switch"));
    EXPECT_FLOAT_EQ(musicControl->slider->Value(), 0);
    EXPECT_FLOAT_EQ(music->GetMusicVolume(), 0);
    EXPECT_FLOAT_EQ(run.runner.Store().GetFloat(MusicManager::kMusicVolumeKey, -1), 0);
    // On again: back to the level it had.
    run.runner.Tap(run.FindUnder("Music", "Switch"));
    EXPECT_FLOAT_EQ(musicControl->slider->Value(), 0.7f);
    EXPECT_FLOAT_EQ(run.runner.Store().GetFloat(MusicManager::kMusicVolumeKey, -1), 0.7f);

    // The sound slider dragged to its left end: the switch goes off; on again gives 0.5.
    engine::SceneObject* track = run.FindUnder("SoundSlider", "Track");
    const engine::Rect r = run.ScreenRect(track);
    run.runner.Drag({r.x + r.w * 0.5f, r.y + r.h * 0.5f}, {r.x - 20, r.y + r.h * 0.5f});
    EXPECT_FLOAT_EQ(music->GetSoundVolume(), 0);
    EXPECT_FALSE(soundControl->toggle->IsOn());
    run.runner.Tap(run.FindUnder("Sound", "Switch"));
    EXPECT_FLOAT_EQ(music->GetSoundVolume(), ControlSlider::kDefaultValue);
    EXPECT_FLOAT_EQ(run.runner.Store().GetFloat(MusicManager::kSoundVolumeKey, -1),
                    ControlSlider::kDefaultValue);
}

TEST(Settings, TheLanguageSwitchRendersEveryTextAgainAndIsRemembered) {
    MainMenuRun run;
    auto& localization = engine::Localization::Instance();
    ASSERT_EQ(localization.CurrentCode(), "en");
    run.Open("SettingsButton");
    run.runner.Tap(run.FindUnder("Languages", "Russian"));
    EXPECT_EQ(localization.CurrentCode(), "ru");
    EXPECT_EQ(run.runner.Store().GetString(engine::Localization::kLanguageKey), "ru");
    // Texts of the open window and of the hidden panel alike.
    EXPECT_EQ(run.FindUnder("Ribbon", "Title")->GetComponent<engine::Text>()->GetText(), "Настройки");
    EXPECT_EQ(run.FindUnder("Play", "Label")->GetComponent<engine::Text>()->GetText(), "Играть");
    EXPECT_TRUE(run.FindUnder("Languages", "Russian")->GetComponent<engine::Toggle>()->IsOn());
    EXPECT_FALSE(run.FindUnder("Languages", "English")->GetComponent<engine::Toggle>()->IsOn());

    // Shown again with another language set meanwhile, the switch follows it.
    run.runner.PressEscape();
    run.runner.Seconds(1);
    localization.SetLanguage(engine::Language::English);
    run.Open("SettingsButton");
    // One box ticked, and its tick drawn: the other's is not.
    for (const auto& [name, on] : {std::pair{"English", true}, std::pair{"Russian", false}}) {
        auto* toggle = run.FindUnder("Languages", name)->GetComponent<engine::Toggle>();
        EXPECT_EQ(toggle->IsOn(), on) << name;
        ASSERT_TRUE(toggle->graphic) << name;
        EXPECT_EQ(toggle->graphic->Enabled(), on) << name;
    }
    EXPECT_EQ(run.FindUnder("Play", "Label")->GetComponent<engine::Text>()->GetText(), "Play");
}

TEST(Rules, TheFirstEscapeOrTapShowsEverythingAndTheNextEscapeCloses) {
    MainMenuRun run;
    const std::string full = engine::Localization::Instance().Get("Localization/rules.text");
    for (const bool byTap : {false, true}) {
        run.Open("RulesButton");
        auto* rules = run.FindUnder("Windows", "Rules")->GetComponent<Rules>();
        engine::SceneObject* column = rules->Object()->FindChild("Column");
        engine::SceneObject* text = column->FindChild("Text");
        engine::SceneObject* picture = column->FindChild("Picture");
        ASSERT_TRUE(rules->Showing());
        EXPECT_EQ(run.Logged().back(), "open_rules");
        run.runner.Seconds(1);
        const std::string typed = text->GetComponent<engine::Text>()->GetText();
        EXPECT_LT(typed.size(), full.size());
        EXPECT_EQ(full.rfind(typed, 0), 0u) << "typed so far is the start of the text";
        EXPECT_FLOAT_EQ(picture->LocalScale().x, 0);

        if (byTap)
            run.runner.Tap(text);
        else
            run.runner.PressEscape();
        run.runner.Frames(1);
        EXPECT_FALSE(rules->Showing());
        EXPECT_EQ(text->GetComponent<engine::Text>()->GetText(), full);
        EXPECT_FLOAT_EQ(picture->LocalScale().x, 1);
        EXPECT_FLOAT_EQ(run.BackOf("Rules")->LocalScale().x, 1);
        EXPECT_TRUE(run.WindowShown("Rules"));

        run.runner.PressEscape();
        run.runner.Seconds(1);
        EXPECT_FALSE(run.WindowShown("Rules"));
    }
    // Each showing logged once.
    int shown = 0;
    for (const std::string& e : run.Logged()) shown += e == "open_rules";
    EXPECT_EQ(shown, 2);
}

TEST(Mods, TheChosenThemeIsStoredAndTheNextLevelWearsIt) {
    MainMenuRun run;
    auto& store = run.runner.Store();
    // Stored values that name no theme mean the classic look.
    for (const auto& bad : {std::string("nonsense"), std::string()}) {
        store.SetString(BoardTheme::kStoreKey, bad);
        EXPECT_EQ(BoardTheme::Current().key, "classic");
    }
    store.SetInt(BoardTheme::kStoreKey, 3);
    EXPECT_EQ(BoardTheme::Current().key, "classic");
    EXPECT_FALSE(BoardTheme::Select("nonsense"));

    run.Open("ModsButton");
    EXPECT_TRUE(run.FindUnder("Themes", "Theme_classic")->GetComponent<engine::Toggle>()->IsOn());
    run.runner.Tap(run.FindUnder("Themes", "Theme_coral"));
    EXPECT_EQ(store.GetString(BoardTheme::kStoreKey), "coral");
    EXPECT_FALSE(run.FindUnder("Themes", "Theme_classic")->GetComponent<engine::Toggle>()->IsOn());

    run.HandIn(LevelJson(3, 3, 3));
    run.runner.LoadScene(App::Scenes::LevelScene::kName);
    ASSERT_TRUE(run.RunUntilPlaying(10));
    const BoardTheme& coral = BoardTheme::Find("coral");
    engine::SceneObject* tile = run.TileObject(0);
    EXPECT_EQ(tile->GetComponent<engine::SpriteRenderer>()->color, coral.tile);
    for (engine::SceneObject* child : tile->Children()) {
        auto* renderer = child->GetComponent<engine::SpriteRenderer>();
        EXPECT_EQ(renderer->color, child->Name() == "Chip" ? coral.chip : engine::Color::White())
            << child->Name();
    }
    int framePieces = 0;
    auto* frame = run.Board()->background.Get();
    ASSERT_NE(frame, nullptr);
    for (engine::SceneObject* piece : frame->Object()->Children()) {
        EXPECT_EQ(piece->GetComponent<engine::SpriteRenderer>()->color, coral.board) << piece->Name();
        ++framePieces;
    }
    EXPECT_GT(framePieces, 0);
}

// The main path, from the loading screen: every window opened by its button
// and closed by its back button or Escape, the shop, then the play button.
TEST(MainMenu, TheMainPathFromTheLoadingScreenThroughEveryWindowToPlay) {
    MainMenuRun run(false);
    run.runner.LoadScene(App::Scenes::LoadingScene::kName);
    ASSERT_TRUE(run.runner.RunUntil(
        [&] {
            return run.runner.engine().CurrentSceneName() == MainMenuScene::kName &&
                   !App::Services::SceneLoader::Instance().IsLoading();
        },
        6));
    run.runner.Seconds(1);
    EXPECT_EQ(run.TextOf("Value"), std::to_string(DataManager::Instance().Progress().Ruby()));

    for (const char* window : {"Settings", "Rules", "Mods"}) {
        run.Open(std::string(window) + "Button");
        EXPECT_TRUE(run.WindowShown(window)) << window;
        run.runner.Seconds(4);  // the rules type themselves out meanwhile
        run.runner.Tap(run.BackOf(window));
        run.runner.Seconds(0.7f);
        EXPECT_FALSE(run.WindowShown(window)) << window;
        // The panel is back; its buttons pop in one after another.
        run.runner.Seconds(1);
    }

    run.Press("ShopButton");
    run.runner.Seconds(0.7f);
    auto* shop = run.FindUnder("Popups", "ShopWindow")->GetComponent<ModalWindow>();
    EXPECT_TRUE(shop->IsOpen());
    run.runner.PressEscape();
    run.runner.Seconds(0.5f);
    EXPECT_FALSE(shop->IsOpen());
    EXPECT_FALSE(run.ExitQuestion()->IsOpen());

    run.Press("Play");
    ASSERT_TRUE(run.runner.RunUntil(
        [&] { return run.runner.engine().CurrentSceneName() == MainMenuScene::PlaySceneName(); }, 5));
    std::vector<std::string> logged = run.Logged();
    for (const char* e : {"app_start", "open_rules", "open_shop"})
        EXPECT_NE(std::find(logged.begin(), logged.end(), e), logged.end()) << e;
}

}  // namespace
}  // namespace level_scene_test
