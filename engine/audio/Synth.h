// The synthesiser: turns a small text score into a clip of 16-bit stereo PCM
// at 44.1 kHz. Every sound of the game is such a score in assets/Audio/*.txt;
// the format is described at the top of Synth.cpp. Rendering is pure (the same
// score always gives the same samples) and clips loaded by name are kept for
// the rest of the process, so each score is rendered at most once.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

// A score that cannot be read: the message names the source and the line.
class SynthError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Synth {
  public:
    // Renders a score. `source` names it in error messages (a file name).
    static AudioClip Render(std::string_view score, const std::string& source);
    // Reads a score and takes only its length: a clip for a run without sound,
    // with no samples and so no synthesis.
    static AudioClip Measure(std::string_view score, const std::string& source);

    // The clip `name`, read from <assetsDir>/Audio/<name>.txt and rendered on
    // first use (only measured without `withSamples`). Returns nullptr when
    // the name is not a plain clip name, the file is missing or the score is
    // broken; `error` then says which.
    static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& assetsDir,
                                                 const std::string& name, std::string* error = nullptr,
                                                 bool withSamples = true);

    // Whether the clip has been rendered (or found broken) already.
    static bool IsLoaded(const std::filesystem::path& assetsDir, const std::string& name);

    // Letters, digits, '_' and '-' only: a name can never leave the folder.
    static bool IsValidName(std::string_view name);

    // Forgets every loaded clip (tests that write their own scores).
    static void ClearCache();
};

}  // namespace engine
