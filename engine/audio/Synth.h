// The synthesiser: turns a small text score into a clip of 16-bit stereo PCM
// at 44.1 kHz. Every sound of the game is such a score in assets/Audio/*.txt;
// the format is described at the top of Synth.cpp. Rendering is pure (the same
// score always gives the same samples) and clips loaded by name are kept for
// the rest of the process, so each score is rendered at most once.
//
// Loaded with a data folder to keep them in, rendered clips are also kept
// there as files (engine/audio/ClipFile.h), so a later run reads them instead
// of rendering; a long one (the music) then plays streamed from its file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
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
    // Raised whenever a change to the synthesiser changes the samples of any
    // score: it is part of the key of every kept clip file.
    static constexpr std::uint32_t kVersion = 1;

    // Takes rendered samples (interleaved frames) in order, a block at a time.
    using Sink = std::function<void(const std::int16_t* samples, std::size_t frames)>;

    // Renders a score. `source` names it in error messages (a file name).
    static AudioClip Render(std::string_view score, const std::string& source);
    // The same samples handed to `sink` in blocks; the clip has only its length.
    static AudioClip Render(std::string_view score, const std::string& source, const Sink& sink);
    // Reads a score and takes only its length: a clip for a run without sound,
    // with no samples and so no synthesis.
    static AudioClip Measure(std::string_view score, const std::string& source);

    // The clip `name`, read from <assetsDir>/Audio/<name>.txt and rendered on
    // first use (only measured without `withSamples`). Returns nullptr when
    // the name is not a plain clip name, the file is missing or the score is
    // broken; `error` then says which.
    //
    // With `keepIn` (the data folder) the rendered clip is kept in a file
    // there and read back from it instead of being rendered again, by this
    // run or a later one; a clip of at least kStreamSeconds (or a loop) comes
    // back streamed from that file. Without a usable file the clip is
    // rendered into memory as usual.
    static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& assetsDir,
                                                 const std::string& name, std::string* error = nullptr,
                                                 bool withSamples = true,
                                                 const std::filesystem::path& keepIn = {});
    static constexpr double kStreamSeconds = 10.0;

    // Whether the clip has been loaded (or found broken) already, the same way.
    static bool IsLoaded(const std::filesystem::path& assetsDir, const std::string& name,
                         const std::filesystem::path& keepIn = {});

    // How many scores this process has rendered with samples: tests see
    // through it that a clip came from its file, or that nothing was made.
    static std::uint64_t Renders();

    // Letters, digits, '_' and '-' only: a name can never leave the folder.
    static bool IsValidName(std::string_view name);

    // Forgets every loaded clip (tests that write their own scores).
    static void ClearCache();
};

}  // namespace engine
