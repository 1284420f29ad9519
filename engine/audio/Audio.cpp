// Channel bookkeeping and back end choice for the audio service.
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/Synth.h"

namespace engine {

namespace {

double EngineClock() {
    Engine* e = Engine::TryCurrent();
    return e ? e->RealtimeSinceStartup() : 0.0;
}

std::unique_ptr<AudioBackend> ChooseBackend() {
    Engine* e = Engine::TryCurrent();
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // The mixer is not even tried when quiet, so such runs never open a device.
    bool quiet = (e && (e->Options().virtualClock || e->Options().headless)) ||
                 (driver && std::strcmp(driver, "dummy") == 0);
    if (!quiet) {
        std::string error;
        if (auto mixer = MixerAudioBackend::Open(&error)) return mixer;
        std::fprintf(stderr, "audio: no sound device (%s); playing silently\n", error.c_str());
    }
    return std::make_unique<NullAudioBackend>(EngineClock);
}

}  // namespace

Audio::Audio() : Audio(ChooseBackend()) {}

Audio::Audio(std::unique_ptr<AudioBackend> backend) : _backend(std::move(backend)) {
    // A negative count would turn into a huge size once cast, so it is raised to 0 first. The
    // three vectors keep this one length, and the channel checks below rely on it.
    const auto n = static_cast<size_t>(std::max(0, _backend->ChannelCount()));
    _reserved.assign(n, false);
    _started.assign(n, 0.0);
    _playing.assign(n, nullptr);
}

Audio::~Audio() {
    WaitForPreload();
}

std::filesystem::path Audio::AssetsDir() {
    Engine* e = Engine::TryCurrent();
    return e ? e->Options().assetsDir : EngineOptions::DefaultAssetsDir();
}

std::filesystem::path Audio::KeepIn() const {
#if defined(ENGINE_WEB)
    // The browser keeps its data folder in the page's storage, which is no
    // place for megabytes of sound: clips are rendered each visit there.
    return {};
#else
    if (IsSilent()) return {};
    Engine* e = Engine::TryCurrent();
    return e ? e->Options().dataDir : std::filesystem::path();
#endif
}

void Audio::PreloadAsync(std::vector<std::string> names) {
    // Without sound nothing is synthesised: clips are only measured when asked for.
    if (IsSilent()) return;
    std::filesystem::path assets = AssetsDir();
#if defined(ENGINE_WEB)
    // The browser build has no threads: one clip per frame (OnPhase).
    for (auto& name : names) _pendingPreloads.emplace_back(assets, std::move(name));
    return;
#endif
    // The folders are looked up here, on the calling thread, and captured by value, so the worker
    // touches neither the current engine nor this object.
    _preloads.emplace_back([assets = std::move(assets), keep = KeepIn(), names = std::move(names)] {
        // Failures are reported when the clip is first played, on the main thread.
        for (const auto& name : names) Synth::Load(assets, name, nullptr, true, keep);
    });
}

void Audio::OnPhase(Phase phase) {
    if (phase != Phase::Update || _pendingPreloads.empty()) return;
    // The entry is moved out before `erase`, which destroys it.
    auto [assets, name] = std::move(_pendingPreloads.front());
    _pendingPreloads.erase(_pendingPreloads.begin());
    Synth::Load(assets, name, nullptr, true, KeepIn());
}

void Audio::WaitForPreload() {
    // Clips still queued for later frames are rendered now, all in this call, which can take a
    // while.
    for (auto& [assets, name] : _pendingPreloads) Synth::Load(assets, name, nullptr, true, KeepIn());
    _pendingPreloads.clear();
    // The threads must be joined before the vector is cleared or destroyed: destroying a joinable
    // `std::thread` terminates the program.
    for (auto& t : _preloads)
        if (t.joinable()) t.join();
    _preloads.clear();
}

bool Audio::IsReady(const std::string& name) const {
    // A run without sound makes no clips and has nothing to wait for.
    return IsSilent() || Synth::IsLoaded(AssetsDir(), name, KeepIn());
}

double Audio::Now() const {
    return EngineClock();
}

std::shared_ptr<const AudioClip> Audio::Clip(const std::string& name) {
    if (name.empty()) return nullptr;
    std::string error;
    auto clip = Synth::Load(AssetsDir(), name, &error, !IsSilent(), KeepIn());
    // `insert` yields true only the first time a name is added, so a clip that fails on every play
    // prints one line.
    if (!clip && _reported.insert(name).second) std::fprintf(stderr, "audio: %s\n", error.c_str());
    return clip;
}

int Audio::ReserveChannel() {
    // Keep a few channels for one-shots whatever happens.
    const int limit = static_cast<int>(_reserved.size()) - 4;
    // The lowest free index below the limit is taken. With 16 channels the limit is 12, so 0 to 11
    // can be reserved and 12 to 15 stay shared; with 4 channels or fewer the loop never runs and
    // the answer is -1.
    for (int i = 0; i < limit; ++i)
        if (!_reserved[i]) {
            _reserved[i] = true;
            return i;
        }
    return -1;
}

void Audio::ReleaseChannel(int channel) {
    if (channel < 0 || channel >= static_cast<int>(_reserved.size())) return;
    // Stopped before it is handed back, or a looping clip would go on sounding on a channel that
    // now counts as shared.
    Stop(channel);
    _reserved[channel] = false;
}

void Audio::Play(int channel, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    if (channel < 0 || channel >= static_cast<int>(_reserved.size())) return;
    if (!clip) {
        Stop(channel);
        return;
    }
    _backend->Play(channel, clip, std::clamp(volume, 0.0f, 1.0f), loop);
    // The start time serves both `PlaybackTime` and the choice of which one-shot to cut.
    _started[channel] = Now();
    _playing[channel] = clip;
}

void Audio::Stop(int channel) {
    if (channel < 0 || channel >= static_cast<int>(_reserved.size())) return;
    _backend->Stop(channel);
    _playing[channel].reset();
}

void Audio::SetVolume(int channel, float volume) {
    _backend->SetVolume(channel, std::clamp(volume, 0.0f, 1.0f));
}

// `_playing` is cleared by `Stop` but not when a clip runs out by itself, so a set entry is not
// enough and the back end has the last word.
bool Audio::IsPlaying(int channel) const {
    if (channel < 0 || channel >= static_cast<int>(_reserved.size()) || !_playing[channel]) return false;
    return _backend->IsPlaying(channel);
}

double Audio::PlaybackTime(int channel) const {
    if (!IsPlaying(channel)) return 0.0;
    double t = Now() - _started[channel];
    double length = _playing[channel]->Seconds();
    // A 3-second loop started 7.5 seconds ago gives 1.5. The length test keeps `fmod` from
    // dividing by zero, which would give NaN.
    if (_playing[channel]->loop && length > 0) t = std::fmod(t, length);
    return t;
}

// The test is written as a negation so that a NaN volume also counts as silent. The result still
// tells whether the clip exists, as the load is asked for without rendering.
bool Audio::PlayOneShot(const std::string& name, float volume) {
    // A one-shot at no volume would never be heard: nothing to render.
    if (!(volume > 0)) return Synth::IsValidName(name) && Synth::Load(AssetsDir(), name, nullptr, false);
    auto clip = Clip(name);
    if (!clip) return false;
    int chosen = -1;
    // The first idle shared channel ends the search. If all are busy, the earliest start wins:
    // with starts at 5, 3, 4 and 6 seconds, the second is cut. On a tie the lower index is kept.
    for (int i = 0; i < static_cast<int>(_reserved.size()); ++i) {
        if (_reserved[i]) continue;
        if (!IsPlaying(i)) {
            chosen = i;
            break;
        }
        if (chosen < 0 || _started[i] < _started[chosen]) chosen = i;
    }
    // Reached only when there are no channels at all, since `ReserveChannel` leaves up to four
    // unreserved.
    if (chosen < 0) return false;
    Play(chosen, clip, volume, false);
    return true;
}

int Audio::OneShotsPlaying() const {
    int n = 0;
    for (int i = 0; i < static_cast<int>(_reserved.size()); ++i)
        if (!_reserved[i] && IsPlaying(i)) ++n;
    return n;
}

}  // namespace engine
