// The silent back end's bookkeeping.
#include "engine/audio/NullAudioBackend.h"

namespace engine {

// Plays nothing, but records each channel's clip, start time, volume and loop flag so that
// IsPlaying can work out the answer from the clock.
NullAudioBackend::NullAudioBackend(std::function<double()> clock, int channels)
    : _clock(std::move(clock)), _channels(static_cast<size_t>(channels)) {}

void NullAudioBackend::Play(int channel, const std::shared_ptr<const AudioClip>& clip, float volume,
                            bool loop) {
    if (!Valid(channel)) return;
    _channels[channel] = Channel{clip, _clock(), volume, loop};
}

void NullAudioBackend::Stop(int channel) {
    // Only the clip is dropped; Volume still returns the last value.
    if (Valid(channel)) _channels[channel].clip.reset();
}

void NullAudioBackend::SetVolume(int channel, float volume) {
    if (Valid(channel)) _channels[channel].volume = volume;
}

bool NullAudioBackend::IsPlaying(int channel) const {
    if (!Valid(channel)) return false;
    const Channel& c = _channels[channel];
    if (!c.clip) return false;
    if (c.loop) return true;
    // A 2-second clip started at 10 is playing at 11.9 and over at 12.
    return _clock() - c.start < c.clip->Seconds();
}

float NullAudioBackend::Volume(int channel) const {
    return Valid(channel) ? _channels[channel].volume : 0.0f;
}

}  // namespace engine
