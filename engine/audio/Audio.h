// The audio service: owns the back end (the sound device, or the silent null
// back end), hands out channels to audio sources, loads clips by name through
// the synthesiser and plays fire-and-forget one-shots.
//
// Nothing is synthesised without sound: a silent back end only measures the
// clips it is asked for, and a one-shot at volume 0 is not rendered. With a
// sound device, rendered clips are kept in the data folder (`sounds/`), so a
// later run reads them back, and the music streams from its file there.
//
// Back end choice, made once when the service is first used: tests (virtual
// clock), headless runs and SDL_AUDIODRIVER=dummy get the null back end; any
// other run opens the sound device and falls back to the null back end with a
// one-line note when there is none. Sound is never a reason to fail.
#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"

namespace engine {

class Audio : public Service {
  public:
    Audio();
    explicit Audio(std::unique_ptr<AudioBackend> backend);
    ~Audio() override;
    void OnPhase(Phase phase) override;

    bool IsSilent() const { return _backend->Silent(); }
    const char* BackendName() const { return _backend->Name(); }
    AudioBackend& Backend() { return *_backend; }

    // The clip `name` (assets/Audio/<name>.txt), or nullptr: a missing or
    // broken clip is reported once on stderr and then plays as silence.
    std::shared_ptr<const AudioClip> Clip(const std::string& name);

    // Renders these clips on a worker thread (the loading screen calls it), so
    // the first play of a clip, above all the music, does not stall a frame.
    // The worker is waited for when the service ends. The browser build has
    // no threads: there one clip is rendered per frame instead.
    void PreloadAsync(std::vector<std::string> names);
    void WaitForPreload();
    // Whether `Clip(name)` would answer at once (always, without sound).
    bool IsReady(const std::string& name) const;

    // Channels that belong to one source; -1 when all are taken.
    int ReserveChannel();
    void ReleaseChannel(int channel);

    void Play(int channel, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop);
    void Stop(int channel);
    void SetVolume(int channel, float volume);
    bool IsPlaying(int channel) const;
    // Seconds since the clip on `channel` started (within the loop for a loop).
    double PlaybackTime(int channel) const;

    // Plays a clip on a free shared channel; when none is free the one-shot
    // that started first is cut. Returns false when the clip does not exist.
    // At volume 0 nothing plays (nor is rendered).
    bool PlayOneShot(const std::string& clip, float volume);
    int OneShotsPlaying() const;

  private:
    double Now() const;
    static std::filesystem::path AssetsDir();
    // Where rendered clips are kept: the data folder, when there is sound.
    std::filesystem::path KeepIn() const;

    std::unique_ptr<AudioBackend> _backend;
    std::vector<bool> _reserved;
    std::vector<double> _started;
    std::vector<std::shared_ptr<const AudioClip>> _playing;
    std::set<std::string> _reported;
    std::vector<std::thread> _preloads;
    std::vector<std::pair<std::filesystem::path, std::string>> _pendingPreloads;  // browser build
};

}  // namespace engine
