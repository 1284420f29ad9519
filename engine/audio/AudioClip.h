// A sound: interleaved 16-bit PCM at a fixed rate, with the name it was
// loaded by and whether it is made to loop seamlessly. Clips are immutable
// once made and shared between sources through shared pointers.
//
// Most clips hold their samples in memory. A long one kept in the data
// folder (the music) is streamed instead: it holds only where its samples
// are in its file, and the sound device reads them from there in pieces
// while it plays (engine/audio/ClipReader.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    std::string name;
    int sampleRate = kSampleRate;
    int channels = kChannels;
    bool loop = false;  // the last frame runs on into the first without a step
    std::vector<std::int16_t> samples;
    // A clip made for a run without sound, or a streamed one, has no samples
    // in memory, only its length.
    std::size_t silentFrames = 0;
    // A streamed clip: its file and where in it the samples begin.
    std::filesystem::path streamFile;
    std::uint64_t streamOffset = 0;

    bool Streamed() const { return !streamFile.empty(); }

    std::size_t Frames() const {
        if (samples.empty()) return silentFrames;
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0; }

    // The clip as a RIFF/WAVE file (PCM, 16 bits), for the mixer and for tools.
    std::string ToWav() const;
};

}  // namespace engine
