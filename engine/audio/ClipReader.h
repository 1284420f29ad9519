// Reads a streamed clip (AudioClip::Streamed) from its file a piece at a
// time, from the start again at the end of a loop: the sound device asks it
// for the next few thousand frames whenever it needs them, so a long clip
// never has to be in memory. The file was checked whole when the clip was
// loaded; should it be cut short since, the clip ends there in silence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

class ClipReader {
  public:
    // A reader at the start of the clip, which starts over at its end when
    // `loop`; nullptr when its file cannot be opened.
    static std::unique_ptr<ClipReader> Open(const AudioClip& clip, bool loop);
    ~ClipReader();
    ClipReader(const ClipReader&) = delete;
    ClipReader& operator=(const ClipReader&) = delete;

    // Fills `out` with up to `frames` frames of interleaved samples and says
    // how many: all of them for a loop, fewer at the end of a one-shot (and 0
    // once it is over) or where the file ends early.
    std::size_t Read(std::int16_t* out, std::size_t frames);
    bool Finished() const { return _finished; }

  private:
    ClipReader(std::FILE* file, const AudioClip& clip, bool loop);
    bool Seek(std::size_t frame);

    std::FILE* _file;
    std::uint64_t _offset;
    std::size_t _frames;
    std::size_t _channels;
    bool _loop;
    std::size_t _position = 0;
    bool _finished = false;
};

}  // namespace engine
