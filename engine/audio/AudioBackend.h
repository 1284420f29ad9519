// What the audio service needs of a sound device: a fixed set of channels,
// each playing at most one clip at a time. Two back ends exist: the mixer
// (SDL2_mixer on a real device) and the null back end, which makes no sound
// but keeps the same play/stop/is-playing state, so game logic that starts
// and stops sounds can be tested without a device.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    virtual bool Silent() const = 0;
    virtual int ChannelCount() const = 0;
    // Starts `clip` on `channel` from its beginning, cutting what played there.
    virtual void Play(int channel, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) = 0;
    virtual void Stop(int channel) = 0;
    virtual void SetVolume(int channel, float volume) = 0;
    virtual bool IsPlaying(int channel) const = 0;
};

}  // namespace engine
