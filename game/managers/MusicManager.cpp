// Volumes, the music's start and stop, and effect clips.
#include "game/managers/MusicManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/data/KeyValueStore.h"
#include "game/services/SettingCheck.h"

namespace App::Managers {

namespace {

// The settings slider gives 0..1. A stored value outside that (a store edited
// by hand, or not a number at all) is brought back into range rather than
// handed to the mixer.
float Sanitize(float volume, float fallback) {
    if (!std::isfinite(volume)) return fallback;
    return std::clamp(volume, 0.0f, 1.0f);
}

// The stored volume, reported when it is not a number from 0 to 1: the
// setter writes what is used over it.
float StoredVolume(const engine::KeyValueStore& prefs, const char* key, float fallback) {
    char byDefault[48];
    std::snprintf(byDefault, sizeof byDefault, "the default %g", static_cast<double>(fallback));
    if (Services::SettingCheck::WrongKind(prefs, key, Services::SettingCheck::Kind::Float, byDefault))
        return fallback;
    const float stored = prefs.GetFloat(key, fallback);
    const float used = Sanitize(stored, fallback);
    if (used != stored) {
        char why[96], instead[48];
        std::snprintf(why, sizeof why, "is %g, not a volume from 0 to 1", static_cast<double>(stored));
        std::snprintf(instead, sizeof instead, "%s%g", std::isfinite(stored) ? "" : "the default ",
                      static_cast<double>(used));
        Services::SettingCheck::Unusable(key, why, instead);
    }
    return used;
}

}  // namespace

void MusicManager::Awake() {
    if (!instance.Claim(this)) return;
    Object()->DontDestroyOnLoad();
    auto& prefs = engine::Prefs();
    SetMusicVolume(StoredVolume(prefs, kMusicVolumeKey, kDefaultMusicVolume));
    SetSoundVolume(StoredVolume(prefs, kSoundVolumeKey, kDefaultSoundVolume));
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
