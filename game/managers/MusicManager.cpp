// Volumes, the music's start and stop, and effect clips.
#include "game/managers/MusicManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/data/KeyValueStore.h"

namespace App::Managers {

namespace {

// The settings slider gives 0..1. A stored value outside that (a store edited
// by hand, or not a number at all) is brought back into range rather than
// handed to the mixer.
float Sanitize(float volume, float fallback) {
    if (!std::isfinite(volume)) return fallback;
    return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

void MusicManager::Awake() {
    if (instance && instance.Get() != this) {
        engine::SceneObject::Destroy(Object());
        return;
    }
    instance = this;
    Object()->DontDestroyOnLoad();
    auto& prefs = engine::Prefs();
    SetMusicVolume(prefs.GetFloat(kMusicVolumeKey, kDefaultMusicVolume));
    SetSoundVolume(prefs.GetFloat(kSoundVolumeKey, kDefaultSoundVolume));
}

void MusicManager::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void MusicManager::SetMusicVolume(float volume) {
    volume = Sanitize(volume, kDefaultMusicVolume);
    engine::Prefs().SetFloat(kMusicVolumeKey, volume);
    if (!music) return;
    music->SetVolume(volume);
    if (volume > 0 && !music->IsPlaying() && !_waitingForMusic) {
        auto& audio = engine::Engine::Current().Get<engine::Audio>();
        if (audio.IsReady(music->clip)) {
            music->Play();
        } else {
            audio.PreloadAsync({music->clip});
            _waitingForMusic = StartCoroutine(PlayWhenReady(), "MusicManager.PlayWhenReady");
        }
    }
    if (volume == 0 && music->IsPlaying()) music->Stop();
}

engine::Task MusicManager::PlayWhenReady() {
    const std::string clip = music->clip;
    engine::Wait ready =
        engine::WaitUntil([clip] { return engine::Engine::Current().Get<engine::Audio>().IsReady(clip); });
    co_await ready;
    // Turned down again meanwhile: stays off.
    if (music && music->volume > 0 && !music->IsPlaying()) music->Play();
}

void MusicManager::SetSoundVolume(float volume) {
    volume = Sanitize(volume, kDefaultSoundVolume);
    engine::Prefs().SetFloat(kSoundVolumeKey, volume);
    if (sound) sound->SetVolume(volume);
}

float MusicManager::GetMusicVolume() const {
    return music ? music->volume : 0.0f;
}

float MusicManager::GetSoundVolume() const {
    return sound ? sound->volume : 0.0f;
}

void MusicManager::PlayClip(const std::string& clip) {
    if (!sound || sound->volume == 0) return;
    sound->clip = clip;
    sound->Play();
}

}  // namespace App::Managers
