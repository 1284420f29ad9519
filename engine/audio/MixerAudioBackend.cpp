// SDL2_mixer glue. Volumes are 0..1 here and 0..MIX_MAX_VOLUME in the mixer.
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_loadso.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <type_traits>

#include "engine/audio/ClipReader.h"

namespace engine {

namespace {

// Plays clips through SDL2_mixer by two routes. A clip in memory becomes a chunk on a mixer
// channel, while a streamed clip is read by MixStream on the audio thread and only borrows a
// channel number, kept in _streamChannel. Stop, SetVolume and IsPlaying compare their channel with
// that number to pick the route. _streamMutex guards the reader that both threads use, and files
// are opened and closed outside it so the audio thread does not wait for them. Volumes are clamped
// before scaling, so 0.5 gives 64 of 128.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The mixer's functions that the back end calls.
struct MixerApi {
    // The browser build fills this struct by position, so the order of the fields must match the
    // list in Api.
    int(SDLCALL* OpenAudioDevice)(int, Uint16, int, int, const char*, int);
    void(SDLCALL* CloseAudio)();
    int(SDLCALL* AllocateChannels)(int);
    Mix_Chunk*(SDLCALL* QuickLoadRaw)(Uint8*, Uint32);
    void(SDLCALL* FreeChunk)(Mix_Chunk*);
    int(SDLCALL* PlayChannelTimed)(int, Mix_Chunk*, int, int);
    int(SDLCALL* HaltChannel)(int);
    int(SDLCALL* Volume)(int, int);
    int(SDLCALL* Playing)(int);
    void(SDLCALL* HookMusic)(void(SDLCALL*)(void*, Uint8*, int), void*);
};

#if defined(ENGINE_WEB)
// The browser build links the mixer.
const MixerApi* Api(std::string*) {
    static const MixerApi api{
        Mix_OpenAudioDevice,  Mix_CloseAudio,  Mix_AllocateChannels, Mix_QuickLoad_RAW, Mix_FreeChunk,
        Mix_PlayChannelTimed, Mix_HaltChannel, Mix_Volume,           Mix_Playing,       Mix_HookMusic};
    return &api;
}
#else
// Natively the library is opened on first use and stays open for the rest
// of the process (so no function of it can be left dangling).
const MixerApi* Api(std::string* error) {
    // Kept beside the pointer because loading is tried only once: each later call that fails
    // reports this same reason.
    static std::string failure;
    static const MixerApi* api = [] {
        void* lib = nullptr;
        // The versioned name is tried first, the plain one only if that fails.
        for (const char* name : {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"})
            if ((lib = SDL_LoadObject(name))) break;
        if (!lib) {
            failure = std::string("SDL_mixer: ") + SDL_GetError();
            return static_cast<const MixerApi*>(nullptr);
        }
        // Static, because the returned pointer outlives this lambda.
        static MixerApi loaded;
        bool all = true;
        auto bind = [lib, &all](auto& fn, const char* symbol) {
            // The type comes from the field, not from the library, so a signature declared wrongly
            // in MixerApi would go unnoticed here.
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)> >(SDL_LoadFunction(lib, symbol));
            all = all && fn;
        };
        bind(loaded.OpenAudioDevice, "Mix_OpenAudioDevice");
        bind(loaded.CloseAudio, "Mix_CloseAudio");
        bind(loaded.AllocateChannels, "Mix_AllocateChannels");
        bind(loaded.QuickLoadRaw, "Mix_QuickLoad_RAW");
        bind(loaded.FreeChunk, "Mix_FreeChunk");
        bind(loaded.PlayChannelTimed, "Mix_PlayChannelTimed");
        bind(loaded.HaltChannel, "Mix_HaltChannel");
        bind(loaded.Volume, "Mix_Volume");
        bind(loaded.Playing, "Mix_Playing");
        bind(loaded.HookMusic, "Mix_HookMusic");
        if (!all) {
            failure = "SDL_mixer lacks a function the game needs: " + std::string(SDL_GetError());
            return static_cast<const MixerApi*>(nullptr);
        }
        return static_cast<const MixerApi*>(&loaded);
    }();
    if (!api && error) *error = failure;
    return api;
}
#endif

const MixerApi& Mix() {
    return *Api(nullptr);  // only called once the device is open, so the library is there
}

// Picks the audio driver from what the system shows, before SDL tries its
// drivers in turn: a machine with neither a sound server nor a sound card
// gets none (the ALSA library would print its failures to stderr, which a
// player reads as the game's), and one with a card but no server goes to
// ALSA straight away. A driver asked for (SDL_AUDIODRIVER) is kept.
bool PickDriver(std::string* error) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    namespace fs = std::filesystem;
    if (SDL_GetHint(SDL_HINT_AUDIODRIVER)) return true;
    std::error_code ec;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const bool server =
        std::getenv("PULSE_SERVER") || (runtime && *runtime &&
                                        (fs::exists(fs::path(runtime) / "pulse" / "native", ec) ||
                                         fs::exists(fs::path(runtime) / "pipewire-0", ec)));
    if (server) return true;
    for (const auto& entry : fs::directory_iterator("/dev/snd", ec))
        if (entry.path().filename().string().rfind("pcmC", 0) == 0) {
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "alsa");
            return true;
        }
    if (error) *error = "no sound server and no sound card found";
    return false;
#else
    (void)error;
    return true;
#endif
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string* error, int channels) {
    if (!PickDriver(error)) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        if (error) *error = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    const MixerApi* mix = Api(error);
    // The device takes exactly the clips' format (no changes allowed: SDL
    // converts if the hardware differs), so clips play as they are.
    if (!mix || mix->OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, AudioClip::kChannels, 1024,
                                     nullptr, 0) < 0) {
        if (mix && error) *error = std::string("SDL_mixer: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mix->AllocateChannels(channels);
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend(channels));
    mix->HookMusic(&MixerAudioBackend::MixStream, backend.get());
    return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
    // The order matters: the hook goes first so the audio thread stops using this object, then the
    // channels halt before their chunks are freed, and the clips that own the samples are released
    // after that.
    Mix().HookMusic(nullptr, nullptr);
    Mix().HaltChannel(-1);
    for (auto& [key, loaded] : _chunks) Mix().FreeChunk(loaded.chunk);
    _chunks.clear();
    Mix().CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    // Looked up by address, which is sound because the entry's shared_ptr keeps the clip alive, so
    // no other clip can take the same address.
    auto it = _chunks.find(clip.get());
    if (it != _chunks.end()) return it->second.chunk;
    // The clip's samples are in the device's format: the mixer plays them
    // where they are, and the clip is held here as long as the chunk.
    Mix_Chunk* chunk =
        clip->samples.empty()
            ? nullptr
            : Mix().QuickLoadRaw(reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(clip->samples.data())),
                                 static_cast<Uint32>(clip->samples.size() * sizeof(std::int16_t)));
    if (!chunk) {
        // Only the first failure is printed. Nothing is stored for a refused clip, so the next
        // Play tries it again.
        if (!_reportedLoadFailure)
            std::fprintf(stderr, "audio: the mixer refused clip '%s': %s\n", clip->name.c_str(),
                         clip->samples.empty() ? "it has no samples" : SDL_GetError());
        _reportedLoadFailure = true;
        return nullptr;
    }
    _chunks[clip.get()] = Loaded{clip, chunk};
    return chunk;
}

// The audio thread's call for the music hook: the streamed clip, at its
// volume, into the buffer (which holds silence when it comes).
void MixerAudioBackend::MixStream(void* self, unsigned char* stream, int bytes) {
    auto& b = *static_cast<MixerAudioBackend*>(self);
    std::lock_guard lock(b._streamMutex);
    if (!b._reader || b._reader->Finished() || bytes <= 0) return;
    // A buffer of 4096 bytes is 1024 stereo frames of 4 bytes each.
    const auto frames = static_cast<std::size_t>(bytes) / (AudioClip::kChannels * sizeof(std::int16_t));
    b._streamBuffer.resize(frames * AudioClip::kChannels);
    const std::size_t got = b._reader->Read(b._streamBuffer.data(), frames);
    // Only the frames actually read are mixed in, so the rest of the buffer stays silent when a
    // clip ends part way.
    SDL_MixAudioFormat(stream, reinterpret_cast<const Uint8*>(b._streamBuffer.data()), AUDIO_S16SYS,
                       static_cast<Uint32>(got * AudioClip::kChannels * sizeof(std::int16_t)),
                       b._streamVolume);
}

void MixerAudioBackend::StopStream() {
    // Declared outside the locked block so that the file is closed after the lock is released.
    std::unique_ptr<ClipReader> old;
    {
        std::lock_guard lock(_streamMutex);
        old = std::move(_reader);
        _streamChannel = -1;
    }
}

void MixerAudioBackend::Play(int channel, const std::shared_ptr<const AudioClip>& clip, float volume,
                             bool loop) {
    if (channel < 0 || channel >= _channelCount || !clip) return;
    if (clip->Streamed()) {
        // The stream does not sound through the mixer's channel, so a chunk still playing there
        // has to be halted separately.
        Mix().HaltChannel(channel);
        auto reader = ClipReader::Open(*clip, loop);
        if (!reader) {
            std::fprintf(stderr, "audio: cannot read clip '%s' from %s\n", clip->name.c_str(),
                         clip->streamFile.string().c_str());
            // Ends the stream that was playing, whichever channel it was on.
            StopStream();
            return;
        }
        std::unique_ptr<ClipReader> old;
        {
            std::lock_guard lock(_streamMutex);
            old = std::move(_reader);
            _reader = std::move(reader);
            _streamChannel = channel;
            _streamVolume = MixerVolume(volume);
        }
        return;
    }
    // Fetched before anything is halted, so a refused clip leaves the channel as it was.
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    // Halting the channel does not touch the hook, so the stream would play on under the new clip.
    if (channel == _streamChannel) StopStream();
    Mix().HaltChannel(channel);
    Mix().Volume(channel, MixerVolume(volume));
    // A loop count of -1 repeats without end and 0 plays once; the last -1 sets no time limit.
    Mix().PlayChannelTimed(channel, chunk, loop ? -1 : 0, -1);
}

void MixerAudioBackend::Stop(int channel) {
    if (channel < 0 || channel >= _channelCount) return;
    if (channel == _streamChannel) StopStream();
    Mix().HaltChannel(channel);
}

void MixerAudioBackend::SetVolume(int channel, float volume) {
    if (channel < 0 || channel >= _channelCount) return;
    {
        std::lock_guard lock(_streamMutex);
        if (channel == _streamChannel) _streamVolume = MixerVolume(volume);
    }
    Mix().Volume(channel, MixerVolume(volume));
}

bool MixerAudioBackend::IsPlaying(int channel) const {
    if (channel < 0 || channel >= _channelCount) return false;
    {
        std::lock_guard lock(_streamMutex);
        // _streamChannel stays set after a one-shot stream runs out, so the reader has to say
        // whether it is over.
        if (channel == _streamChannel) return _reader && !_reader->Finished();
    }
    return Mix().Playing(channel) != 0;
}

}  // namespace engine
