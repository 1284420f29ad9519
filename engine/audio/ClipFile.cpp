// Clip files: their key, their description and the samples.
#include "engine/audio/ClipFile.h"

#include <cstring>

#include "engine/audio/Synth.h"
#include "engine/data/CacheFile.h"

namespace engine {

namespace {

// Turns rendered clips into cache files and back, leaving the container itself to CacheFile. A
// fixed-size Meta record carries the format and length, and the 16-bit samples follow as the
// payload. Read accepts a file only when the key and description agree with the current build. The
// stored key should come from Key for the same score, or Read returns nullptr.
constexpr std::string_view kMagic = "PHSOUND";
// Raised whenever the layout of a clip file changes (the synthesiser's own
// changes are in its version, part of the key).
constexpr std::uint32_t kVersion = 1;

struct Meta {
    // Copied to and from the file as raw bytes, so the order and widths of the fields are part of
    // the layout: four 32-bit values, then one 64-bit, 24 bytes without padding.
    std::uint32_t sampleRate, channels, loop, unused;
    std::uint64_t frames;
};

std::string MetaOf(const AudioClip& clip, std::uint64_t frames) {
    const Meta meta{static_cast<std::uint32_t>(clip.sampleRate), static_cast<std::uint32_t>(clip.channels),
                    clip.loop ? 1u : 0u, 0u, frames};
    std::string bytes(sizeof meta, '\0');
    std::memcpy(bytes.data(), &meta, sizeof meta);
    return bytes;
}

}  // namespace

std::filesystem::path ClipFile::Path(const std::filesystem::path& dataDir, const std::string& name) {
    return dataDir / "sounds" / (name + ".clip");
}

std::uint64_t ClipFile::Key(std::string_view score) {
    // These go in beside the score's text, so a new synthesiser version or sample format turns old
    // files away.
    const std::uint32_t settings[3] = {Synth::kVersion, AudioClip::kSampleRate, AudioClip::kChannels};
    return Checksum(4).Add(settings, sizeof settings).Add(score).Value();
}

std::shared_ptr<AudioClip> ClipFile::Read(const std::filesystem::path& file, std::uint64_t key, bool stream) {
    // A streamed clip leaves the payload on disk and needs only its offset.
    auto contents = CacheFile::Read(file, kMagic, kVersion, key, !stream);
    if (!contents || contents->meta.size() != sizeof(Meta)) return nullptr;
    Meta meta{};
    std::memcpy(&meta, contents->meta.data(), sizeof meta);
    if (meta.sampleRate != AudioClip::kSampleRate || meta.channels != AudioClip::kChannels || meta.loop > 1 ||
        meta.frames == 0 || contents->payloadBytes != meta.frames * meta.channels * 2)
        return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->loop = meta.loop != 0;
    if (stream) {
        // With no samples in memory, the length has to be recorded separately.
        clip->silentFrames = static_cast<std::size_t>(meta.frames);
        clip->streamFile = file;
        clip->streamOffset = contents->payloadOffset;
    } else {
        clip->samples.resize(static_cast<std::size_t>(meta.frames) * meta.channels);
        std::memcpy(clip->samples.data(), contents->payload.get(), contents->payloadBytes);
    }
    return clip;
}

bool ClipFile::Write(const std::filesystem::path& file, std::uint64_t key, const AudioClip& clip) {
    // Turns away streamed and measured clips, which hold no samples.
    if (clip.samples.empty()) return false;
    return CacheFile::Write(file, kMagic, kVersion, key, MetaOf(clip, clip.Frames()), clip.samples.data(),
                            clip.samples.size() * sizeof(std::int16_t));
}

bool ClipFile::Render(const std::filesystem::path& file, std::uint64_t key, std::string_view score,
                      const std::string& source) {
    // The length goes into the description, which is written first.
    const AudioClip measured = Synth::Measure(score, source);
    CacheFile::Writer writer(file, kMagic, kVersion, key, MetaOf(measured, measured.Frames()));
    std::uint64_t frames = 0;
    const AudioClip rendered = Synth::Render(score, source, [&](const std::int16_t* samples, std::size_t n) {
        // n counts frames, not samples: a stereo block of 4096 frames is 4096 * 2 * 2 = 16384
        // bytes.
        writer.Append(samples, n * AudioClip::kChannels * sizeof(std::int16_t));
        frames += n;
    });
    // Commit comes last, reached only if the length and loop flag promised in the description
    // match what was rendered.
    return frames == measured.Frames() && rendered.loop == measured.loop && writer.Commit();
}

}  // namespace engine
