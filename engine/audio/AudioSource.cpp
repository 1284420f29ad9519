// Audio sources: a reserved channel per source, taken on first play.
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"

namespace engine {

namespace {
// A source takes a channel number from the audio service on its first Play and keeps it until it
// is destroyed, so stopping or disabling it does not give the channel up. The public volume can be
// changed directly; LateUpdate compares it with the value last sent and passes on a difference.
Audio* CurrentAudio() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->Get<Audio>() : nullptr;
}
}  // namespace

AudioSource::~AudioSource() {
    ReleaseChannel();
}

int AudioSource::Channel() {
    // When none is left the number stays -1, and the next Play asks again.
    if (_channel < 0)
        if (Audio* a = CurrentAudio()) _channel = a->ReserveChannel();
    return _channel;
}

void AudioSource::ReleaseChannel() {
    // OnDestroy and the destructor both come here; the -1 set at the end makes the second call do
    // nothing.
    if (_channel < 0) return;
    // The engine destroys its objects before its services, so the service is
    // still there; an engine already gone has taken its channels with it.
    if (Engine* e = Engine::TryCurrent())
        if (Audio* a = e->Find<Audio>()) a->ReleaseChannel(_channel);
    _channel = -1;
}

void AudioSource::Play() {
    Audio* audio = CurrentAudio();
    if (!audio) return;
    int ch = Channel();
    auto c = audio->Clip(clip);
    // Stop also clears the clip name, so PlayingClip does not go on naming an earlier clip after a
    // failed start.
    if (ch < 0 || !c) {
        Stop();
        return;
    }
    _appliedVolume = std::clamp(volume, 0.0f, 1.0f);
    audio->Play(ch, c, _appliedVolume, loop);
    _playingClip = clip;
}

void AudioSource::Stop() {
    _playingClip.clear();
    if (_channel < 0) return;
    if (Engine* e = Engine::TryCurrent())
        if (Audio* a = e->Find<Audio>()) a->Stop(_channel);
}

bool AudioSource::IsPlaying() const {
    if (_channel < 0) return false;
    Engine* e = Engine::TryCurrent();
    Audio* a = e ? e->Find<Audio>() : nullptr;
    return a && a->IsPlaying(_channel);
}

double AudioSource::Time() const {
    if (_channel < 0) return 0;
    Engine* e = Engine::TryCurrent();
    Audio* a = e ? e->Find<Audio>() : nullptr;
    return a ? a->PlaybackTime(_channel) : 0;
}

void AudioSource::SetVolume(float v) {
    volume = v;
    _appliedVolume = std::clamp(v, 0.0f, 1.0f);
    if (_channel < 0) return;
    if (Audio* a = CurrentAudio()) a->SetVolume(_channel, _appliedVolume);
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    // The scale has no upper bound here: volume 0.5 at scale 3 gives 1.5, which Audio::Play limits
    // to 1.
    if (Audio* a = CurrentAudio())
        a->PlayOneShot(clipName, std::clamp(volume, 0.0f, 1.0f) * std::max(0.0f, volumeScale));
}

void AudioSource::OnEnable() {
    if (playOnEnable && !clip.empty()) Play();
}

void AudioSource::LateUpdate() {
    // Clamping before the comparison matters: a volume of 1.5 equals the 1.0 already sent, so it
    // is not sent again every frame.
    if (_channel >= 0 && std::clamp(volume, 0.0f, 1.0f) != _appliedVolume) SetVolume(volume);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    ReleaseChannel();
}

}  // namespace engine
