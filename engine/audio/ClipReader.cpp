// Streamed clips read from their files.
#include "engine/audio/ClipReader.h"

#include <algorithm>
#include <climits>

namespace engine {

// Plays a clip's samples from its file through one open handle, with _position counting frames
// from the first sample. Open refuses an empty clip, as a looping Read over zero frames would
// never end.
std::unique_ptr<ClipReader> ClipReader::Open(const AudioClip& clip, bool loop) {
    if (!clip.Streamed() || clip.Frames() == 0 || clip.channels <= 0) return nullptr;
    std::FILE* file = std::fopen(clip.streamFile.string().c_str(), "rb");
    if (!file) return nullptr;
    std::unique_ptr<ClipReader> reader(new ClipReader(file, clip, loop));
    if (!reader->Seek(0)) return nullptr;
    return reader;
}

// Takes over the open file, which the destructor closes, even when the first Seek fails.
ClipReader::ClipReader(std::FILE* file, const AudioClip& clip, bool loop)
    : _file(file),
      _offset(clip.streamOffset),
      _frames(clip.Frames()),
      _channels(static_cast<std::size_t>(clip.channels)),
      _loop(loop) {}

ClipReader::~ClipReader() {
    std::fclose(_file);
}

bool ClipReader::Seek(std::size_t frame) {
    // With samples at byte 64, stereo frame 1000 is at 64 + 1000 * 2 * 2 = 4064. The limit below
    // is there because fseek takes a long.
    const std::uint64_t at = _offset + static_cast<std::uint64_t>(frame) * _channels * sizeof(std::int16_t);
    if (at > static_cast<std::uint64_t>(LONG_MAX) || std::fseek(_file, static_cast<long>(at), SEEK_SET) != 0)
        return false;
    _position = frame;
    return true;
}

std::size_t ClipReader::Read(std::int16_t* out, std::size_t frames) {
    std::size_t done = 0;
    while (done < frames && !_finished) {
        // A 10-frame loop at position 8, asked for 5, gives 2, rewinds and gives 3.
        if (_position == _frames) {
            if (!_loop || !Seek(0)) {
                _finished = true;
                break;
            }
        }
        const std::size_t want = std::min(frames - done, _frames - _position);
        const std::size_t got =
            std::fread(out + done * _channels, _channels * sizeof(std::int16_t), want, _file);
        done += got;
        _position += got;
        if (got < want) _finished = true;  // the file ends early
    }
    return done;
}

}  // namespace engine
