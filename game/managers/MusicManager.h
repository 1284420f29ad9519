// The owner of the game's two audio sources for the whole run: the looping
// music and the channel of short effects. It restores the player's two
// volumes from the store when it starts, stores every change, keeps the music
// playing exactly while its volume is above zero, and plays effect clips
// unless the effects are muted.
//
// One manager lives per run: the first one becomes `instance` and survives
// scene loads; a manager made later (a scene that holds its own) removes its
// object at once. The sources are settings, so a scene gives them before the
// manager's object first becomes active.
#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Singleton.h"

namespace App::Managers {

class MusicManager : public engine::Component {
  public:
    static constexpr const char* kMusicVolumeKey = "music_volume";
    static constexpr const char* kSoundVolumeKey = "sound_volume";
    static constexpr float kDefaultMusicVolume = 0.2f;
    static constexpr float kDefaultSoundVolume = 0.9f;

    static inline const engine::Singleton<MusicManager> instance;

    // Settings: the music source (its clip and looping set in the scene) and
    // the effects source.
    engine::Ref<engine::AudioSource> music;
    engine::Ref<engine::AudioSource> sound;

    // Stores and applies the music volume; starts the music when it rises
    // above zero and stops it at zero. Music that was never made (turned
    // off since the first run) is made on the audio worker first and starts
    // once it is ready, so the slider never stalls a frame.
    void SetMusicVolume(float volume);
    // Stores and applies the effects volume; playing effects go on.
    void SetSoundVolume(float volume);
    float GetMusicVolume() const;
    float GetSoundVolume() const;
    // Plays `clip` from its start on the effects source, cutting the one that
    // plays there; nothing at all while the effects volume is 0.
    void PlayClip(const std::string& clip);

  protected:
    void Awake() override;

  private:
    engine::Task PlayWhenReady();
    engine::Coroutine _waitingForMusic;
};

}  // namespace App::Managers
