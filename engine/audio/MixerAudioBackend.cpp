// SDL2_mixer glue. Volumes are 0..1 here and 0..MIX_MAX_VOLUME in the mixer.
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string* error, int channels) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        if (error) *error = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, AudioClip::kChannels, 1024) < 0) {
        if (error) *error = std::string("SDL_mixer: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(channels);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(channels));
}

MixerAudioBackend::~MixerAudioBackend() {
    Mix_HaltChannel(-1);
    for (auto& [key, loaded] : _chunks) Mix_FreeChunk(loaded.chunk);
    _chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = _chunks.find(clip.get());
    if (it != _chunks.end()) return it->second.chunk;
    const std::string wav = clip->ToWav();
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        if (!_reportedLoadFailure)
            std::fprintf(stderr, "audio: the mixer refused clip '%s': %s\n", clip->name.c_str(),
                         Mix_GetError());
        _reportedLoadFailure = true;
        return nullptr;
    }
    _chunks[clip.get()] = Loaded{clip, chunk};
    return chunk;
}

void MixerAudioBackend::Play(int channel, const std::shared_ptr<const AudioClip>& clip, float volume,
                             bool loop) {
    if (channel < 0 || channel >= _channelCount || !clip) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    Mix_HaltChannel(channel);
    Mix_Volume(channel, MixerVolume(volume));
    Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void MixerAudioBackend::Stop(int channel) {
    if (channel >= 0 && channel < _channelCount) Mix_HaltChannel(channel);
}

void MixerAudioBackend::SetVolume(int channel, float volume) {
    if (channel >= 0 && channel < _channelCount) Mix_Volume(channel, MixerVolume(volume));
}

bool MixerAudioBackend::IsPlaying(int channel) const {
    return channel >= 0 && channel < _channelCount && Mix_Playing(channel) != 0;
}

}  // namespace engine
