// The silent back end: remembers what each channel plays and when it started,
// and answers "is playing" from the clip's length and the engine's clock (the
// virtual clock in tests), so a one-shot clip stops by itself once its time
// has passed and a looping one plays until stopped.
#pragma once

#include <functional>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
  public:
    // `clock` reads seconds of real time (the engine's realtime clock).
    explicit NullAudioBackend(std::function<double()> clock, int channels = 24);

    const char* Name() const override { return "null"; }
    bool Silent() const override { return true; }
    int ChannelCount() const override { return static_cast<int>(_channels.size()); }
    void Play(int channel, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void Stop(int channel) override;
    void SetVolume(int channel, float volume) override;
    bool IsPlaying(int channel) const override;

    float Volume(int channel) const;

  private:
    struct Channel {
        std::shared_ptr<const AudioClip> clip;
        double start = 0;
        float volume = 1;
        bool loop = false;
    };
    bool Valid(int channel) const { return channel >= 0 && channel < static_cast<int>(_channels.size()); }

    std::function<double()> _clock;
    std::vector<Channel> _channels;
};

}  // namespace engine
