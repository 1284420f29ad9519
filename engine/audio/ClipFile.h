// Rendered clips kept in the data folder (`sounds/<name>.clip`), so that a
// later run reads a clip back instead of synthesising it again, and so that a
// long clip (the music) can be played from its file in pieces rather than
// held in memory.
//
// A clip file is a cache file (engine/data/CacheFile.h) whose key is made
// from the score's text and the synthesiser's version: a changed score, a
// changed synthesiser or a file damaged in any way reads as absent, and the
// clip is rendered and written again; its bytes are never played.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

class ClipFile {
  public:
    static std::filesystem::path Path(const std::filesystem::path& dataDir, const std::string& name);
    static std::uint64_t Key(std::string_view score);

    // The kept clip, or nullptr when there is no good one. With `stream` the
    // samples stay in the file (a streamed clip); the whole file is checked
    // either way.
    static std::shared_ptr<AudioClip> Read(const std::filesystem::path& file, std::uint64_t key, bool stream);
    // Keeps a clip that holds its samples. False when it could not be written.
    static bool Write(const std::filesystem::path& file, std::uint64_t key, const AudioClip& clip);
    // Renders `score` into the file a block at a time, never holding the
    // finished samples in memory. False when the file could not be written;
    // a broken score throws SynthError.
    static bool Render(const std::filesystem::path& file, std::uint64_t key, std::string_view score,
                       const std::string& source);
};

}  // namespace engine
