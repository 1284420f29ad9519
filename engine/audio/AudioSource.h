// A sound emitter on a scene object. It plays one clip at a time on a channel
// of its own (`Play` restarts it from the beginning, cutting what played), and
// fire-and-forget one-shots on shared channels that do not disturb it. The
// game keeps two: the music source (looping) and the effects source.
//
// Changing `volume` takes effect on the playing clip from the next frame (or
// at once through `SetVolume`). Disabling or destroying the source stops it.
#pragma once

#include <string>

#include "engine/core/SceneObject.h"

namespace engine {

class AudioSource : public Component {
  public:
    std::string clip;           // name of a clip in assets/Audio
    bool loop = false;          // play the clip over and over until stopped
    float volume = 1.0f;        // 0..1
    bool playOnEnable = false;  // start `clip` whenever the source is enabled

    ~AudioSource() override;

    void Play();
    void Stop();
    bool IsPlaying() const;
    void SetVolume(float v);
    // Plays `clipName` once at `volume` × `volumeScale`, beside the main clip.
    void PlayOneShot(const std::string& clipName, float volumeScale = 1.0f);

    // The clip started by the last Play ("" when stopped) and how many seconds
    // of it have played: lets tests see that a clip was restarted.
    const std::string& PlayingClip() const { return _playingClip; }
    double Time() const;

  protected:
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    int Channel();
    void ReleaseChannel();

    int _channel = -1;
    float _appliedVolume = -1.0f;
    std::string _playingClip;
};

}  // namespace engine
