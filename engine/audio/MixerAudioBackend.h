// The sound device through SDL2_mixer, at exactly the clips' own format
// (44.1 kHz, 16-bit stereo; SDL converts to the device's own if it differs).
// A clip held in memory is handed to the mixer as it is, without a copy, and
// kept until the back end closes. A streamed clip (the music) plays through
// the mixer's music hook instead, read from its file a piece at a time on
// the audio thread; one streamed clip plays at a time, and starting another
// ends it.
//
// Natively the mixer's library is opened only here, when a device is: runs
// without sound never load it, nor the many decoders it depends on.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/ClipReader.h"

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
    static void MixStream(void* self, unsigned char* stream, int bytes);
    void StopStream();

    int _channelCount;
    struct Loaded {
        std::shared_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
    };
    std::map<const AudioClip*, Loaded> _chunks;
    bool _reportedLoadFailure = false;

    // The streamed clip, shared with the audio thread under `_streamMutex`.
    mutable std::mutex _streamMutex;
    std::unique_ptr<ClipReader> _reader;
    int _streamChannel = -1;
    int _streamVolume = 0;
    std::vector<std::int16_t> _streamBuffer;
};

}  // namespace engine
