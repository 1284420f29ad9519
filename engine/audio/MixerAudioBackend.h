// The sound device through SDL2_mixer: 44.1 kHz, 16-bit stereo. Each clip is
// handed to the mixer once, as an in-memory WAVE file (the mixer converts it
// to the device's format if that differs), and kept until the back end closes.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class MixerAudioBackend : public AudioBackend {
  public:
    // Opens the device; nullptr and a reason in `error` when there is none.
    static std::unique_ptr<MixerAudioBackend> Open(std::string* error, int channels = 24);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    const char* Name() const override { return "mixer"; }
    bool Silent() const override { return false; }
    int ChannelCount() const override { return _channelCount; }
    void Play(int channel, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void Stop(int channel) override;
    void SetVolume(int channel, float volume) override;
    bool IsPlaying(int channel) const override;

  private:
    explicit MixerAudioBackend(int channels) : _channelCount(channels) {}
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);

    int _channelCount;
    struct Loaded {
        std::shared_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
    };
    std::map<const AudioClip*, Loaded> _chunks;
    bool _reportedLoadFailure = false;
};

}  // namespace engine
