// Music and sound: volumes restored from and written to the store, the music
// playing exactly while its volume is above zero (and starting over when it
// comes back), effects muted at zero, a new effect cutting the one playing,
// one manager per run, and the controller that forwards when a manager exists.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/data/KeyValueStore.h"
#include "game/controller/MusicController.h"
#include "game/managers/MusicManager.h"

namespace {

using App::Controller::MusicController;
using App::Managers::MusicManager;

class MusicManagerTest : public ::testing::Test {
  protected:
    // A manager with its two sources, made the way a scene makes it: the
    // sources are in place before the object first becomes active.
    MusicManager* Make(const char* name = "Music") {
        auto* o = engine::SceneObject::Create(name);
        o->SetActive(false);
        auto* m = o->AddComponent<engine::AudioSource>();
        m->clip = "music";
        m->loop = true;
        auto* s = o->AddComponent<engine::AudioSource>();
        auto* manager = o->AddComponent<MusicManager>();
        manager->music = m;
        manager->sound = s;
        // Activation comes last and has to do all of the manager's start-up: the tests read
        // volumes, instance and IsPlaying straight after Make, without stepping a frame.
        o->SetActive(true);
        return manager;
    }
    void Seconds(float s) {
        // Rounding in the running float sum may add a step, so callers compare playing times with
        // bounds and not with exact values.
        for (float t = 0; t < s; t += 0.05f) engine.Step(0.05f);
    }

    engine::Engine engine{engine::EngineOptions{.virtualClock = true, .headless = true}};
};

TEST_F(MusicManagerTest, FirstRunPlaysMusicAtItsDefaultAndWritesBothVolumes) {
    // A key left in the store would be restored in place of the default, and the checks below
    // would then prove nothing.
    ASSERT_FALSE(engine::Prefs().HasKey("music_volume"));
    MusicManager* manager = Make();
    EXPECT_EQ(MusicManager::instance.Get(), manager);
    EXPECT_FLOAT_EQ(manager->GetMusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(manager->GetSoundVolume(), 0.9f);
    EXPECT_TRUE(manager->music->IsPlaying());
    // The fallback of -1 lies outside the volume range, so a key that was not written fails here
    // and cannot pass for a volume.
    EXPECT_FLOAT_EQ(engine::Prefs().GetFloat("music_volume", -1), 0.2f);
    EXPECT_FLOAT_EQ(engine::Prefs().GetFloat("sound_volume", -1), 0.9f);
    // Make does not ask for this, so the flag has to come from the manager itself.
    EXPECT_TRUE(manager->Object()->Persistent());
}

TEST_F(MusicManagerTest, StoredVolumesComeBackAndBrokenOnesAreBroughtIntoRange) {
    struct Case {
        float storedMusic, storedSound;
        float music, sound;
        bool playing;
    };
    // Finite values are clamped to 0..1: 7 becomes 1 and -2 becomes 0. NaN and infinity fall back
    // to the defaults instead; a plain clamp would turn the infinite sound volume into 1, not 0.9.
    // Playing follows the music volume alone, as the third row shows with its sound at 0.
    const Case cases[] = {
        {0.5f, 0.3f, 0.5f, 0.3f, true},
        {0.0f, 0.0f, 0.0f, 0.0f, false},
        {7.0f, -2.0f, 1.0f, 0.0f, true},
        {NAN, INFINITY, 0.2f, 0.9f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.storedMusic) + " / " + std::to_string(c.storedSound));
        // Each row runs in its own engine. A manager still registered from the row before would
        // make the new one remove itself, as the last test of this fixture shows.
        engine::Engine local{engine::EngineOptions{.virtualClock = true, .headless = true}};
        engine::Prefs().SetFloat("music_volume", c.storedMusic);
        engine::Prefs().SetFloat("sound_volume", c.storedSound);
        MusicManager* manager = Make();
        EXPECT_FLOAT_EQ(manager->GetMusicVolume(), c.music);
        EXPECT_FLOAT_EQ(manager->GetSoundVolume(), c.sound);
        EXPECT_EQ(manager->music->IsPlaying(), c.playing);
        // The store held the raw value until Make, so this passes for the broken rows only if the
        // corrected volume was written back.
        EXPECT_FLOAT_EQ(engine::Prefs().GetFloat("music_volume", -1), c.music);
        EXPECT_FLOAT_EQ(engine::Prefs().GetFloat("sound_volume", -1), c.sound);
    }
}

TEST_F(MusicManagerTest, MusicStopsAtZeroAndStartsOverWhenTheVolumeRisesAgain) {
    MusicManager* manager = Make();
    Seconds(1);
    const double played = manager->music->Time();
    EXPECT_GT(played, 0.5);
    manager->SetMusicVolume(0.6f);
    EXPECT_GE(manager->music->Time(), played) << "a change of volume does not restart the track";
    manager->SetMusicVolume(0);
    EXPECT_FALSE(manager->music->IsPlaying());
    EXPECT_FLOAT_EQ(engine::Prefs().GetFloat("music_volume", -1), 0);
    // Time passes while the music is off. A track that was only paused would resume at its old
    // position, well past the 0.01 allowed below.
    Seconds(0.5f);
    manager->SetMusicVolume(0.5f);
    EXPECT_TRUE(manager->music->IsPlaying());
    EXPECT_LT(manager->music->Time(), 0.01) << "the track starts from its beginning";
    EXPECT_FLOAT_EQ(manager->GetMusicVolume(), 0.5f);
}

TEST_F(MusicManagerTest, EffectsPlayFromTheStartAndNotAtAllWhenMuted) {
    MusicManager* manager = Make();
    manager->PlayClip("tile");
    EXPECT_EQ(manager->sound->PlayingClip(), "tile");
    // Without this step both readings would be zero and the strict comparison below could not
    // hold.
    engine.Step(0.02f);
    const double first = manager->sound->Time();
    manager->PlayClip("tile");
    EXPECT_LT(manager->sound->Time(), first) << "a second tap cuts the first one's clip";

    manager->SetSoundVolume(0);
    // The second "tile" may still be sounding; stopping it makes IsPlaying below speak only for
    // the muted call.
    manager->sound->Stop();
    manager->PlayClip("wrong");
    EXPECT_EQ(manager->sound->clip, "tile") << "a muted channel keeps its clip";
    EXPECT_FALSE(manager->sound->IsPlaying());
    EXPECT_FLOAT_EQ(engine::Prefs().GetFloat("sound_volume", -1), 0);
}

TEST_F(MusicManagerTest, ALaterManagerRemovesItselfAndTheControllerForwardsToTheFirst) {
    auto* controllerObject = engine::SceneObject::Create("Board");
    // The controller exists before any manager and still reaches the first one later, so it must
    // look for the manager at each call and not settle on one when created.
    auto* controller = controllerObject->AddComponent<MusicController>();
    controller->PlayClip("tile");  // no manager: nothing happens, nothing breaks

    MusicManager* first = Make("First");
    Make("Second");
    // The second object is looked for only after a frame, so its removal need not be finished when
    // Make returns.
    engine.Step(0.02f);
    EXPECT_EQ(MusicManager::instance.Get(), first);
    bool secondAlive = false;
    for (auto& o : engine.Objects()) secondAlive |= o->Name() == "Second";
    EXPECT_FALSE(secondAlive);

    controller->PlayClip("wrong");
    EXPECT_EQ(first->sound->PlayingClip(), "wrong");
}

}  // namespace
