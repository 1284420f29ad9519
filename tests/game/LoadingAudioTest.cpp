// The loading scene and sound: with a sound device it has the clips of the
// channels that are on made while it shows (and kept in the data folder),
// none for a channel turned down to nothing, and without a device none at all;
// music turned up from nothing later is made beside the frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/ClipFile.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/Synth.h"
#include "engine/data/KeyValueStore.h"
#include "engine/testing/HeadlessRunner.h"
#include "game/managers/MusicManager.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/Scenes.h"

namespace {

namespace fs = std::filesystem;
using App::Managers::MusicManager;

// Stands for a sound device: not silent, so clips are made for it.
class LoudBackend : public engine::NullAudioBackend {
  public:
    LoudBackend() : NullAudioBackend([] { return engine::Engine::Current().RealtimeSinceStartup(); }) {}
    bool Silent() const override { return false; }
};

TEST(LoadingAudio, ClipsAreMadeOnlyForChannelsThatAreOn) {
    struct Case {
        const char* name;
        bool device;
        float music, sound;
        bool effectsMade;
    };
    // The music is left off in every case: making it takes a while, and the
    // effects show well enough that a channel that is on is made for.
    const Case cases[] = {
        {"no device", false, MusicManager::kDefaultMusicVolume, MusicManager::kDefaultSoundVolume, false},
        {"both off", true, 0.0f, 0.0f, false},
        {"effects on", true, 0.0f, 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Synth::ClearCache();
        engine::HeadlessRunner runner;
        if (c.device)
            runner.engine().Install(std::make_unique<engine::Audio>(std::make_unique<LoudBackend>()));
        App::Scenes::RegisterAll(runner.engine());
        runner.Store().SetFloat(MusicManager::kMusicVolumeKey, c.music);
        runner.Store().SetFloat(MusicManager::kSoundVolumeKey, c.sound);
        const auto before = engine::Synth::Renders();
        runner.LoadScene(App::Scenes::LoadingScene::kName);
        ASSERT_TRUE(runner.RunUntil(
            [&] { return runner.engine().CurrentSceneName() == App::Scenes::MainMenuScene::kName; }, 10));
        runner.engine().Get<engine::Audio>().WaitForPreload();

        const fs::path& data = runner.DataDir();
        const auto& assets = runner.engine().Options().assetsDir;
        EXPECT_EQ(engine::Synth::Renders(), before + (c.effectsMade ? 2 : 0));
        for (const char* effect : {"tile", "wrong"}) {
            EXPECT_EQ(engine::Synth::IsLoaded(assets, effect, data), c.effectsMade) << effect;
            EXPECT_EQ(fs::exists(engine::ClipFile::Path(data, effect)), c.effectsMade) << effect;
        }
        EXPECT_FALSE(engine::Synth::IsLoaded(assets, "music", data));
        EXPECT_FALSE(fs::exists(engine::ClipFile::Path(data, "music")));
    }
    engine::Synth::ClearCache();
}

// Music never made (off since the first run) is not made in the frame that
// turns it up: it starts once the audio worker has it, unless it was turned
// down again meanwhile.
TEST(LoadingAudio, MusicTurnedUpFromNothingStartsOnceMadeBesideTheFrames) {
    engine::Synth::ClearCache();
    engine::HeadlessRunner runner;
    runner.engine().Install(std::make_unique<engine::Audio>(std::make_unique<LoudBackend>()));
    App::Scenes::RegisterAll(runner.engine());
    runner.Store().SetFloat(MusicManager::kMusicVolumeKey, 0.0f);
    runner.LoadScene(App::Scenes::LoadingScene::kName);
    ASSERT_TRUE(runner.RunUntil(
        [&] { return runner.engine().CurrentSceneName() == App::Scenes::MainMenuScene::kName; }, 10));
    MusicManager* manager = MusicManager::instance.Get();
    ASSERT_NE(manager, nullptr);
    auto& audio = runner.engine().Get<engine::Audio>();
    ASSERT_FALSE(audio.IsReady("music"));

    manager->SetMusicVolume(0.5f);
    EXPECT_FALSE(manager->music->IsPlaying());
    manager->SetMusicVolume(0.0f);  // and down again before it is made
    manager->SetMusicVolume(0.7f);
    manager->SetMusicVolume(0.0f);
    audio.WaitForPreload();
    runner.Frames(6);
    EXPECT_FALSE(manager->music->IsPlaying());

    manager->SetMusicVolume(0.4f);  // made now: plays at once
    EXPECT_TRUE(manager->music->IsPlaying());
    engine::Synth::ClearCache();
}

}  // namespace
