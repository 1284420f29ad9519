// Files of the data folder that keep something made from the game's content
// (a rasterised sprite, a rendered sound), so that a later run reads it back
// instead of making it again.
//
// A file is a fixed header, a small description from its maker ("meta") and
// the payload. The header holds a magic word naming the kind of file, the
// format's version, the key of what it was made from (a hash of the source
// and of every setting that changes the result), the sizes of meta and
// payload and a checksum of each part. A file is only taken when every one of
// these matches and its size is exactly what the header says, so a missing,
// truncated, damaged, stale or foreign file reads as absent and is made again;
// its bytes are never used.
//
// Writing goes to a temporary file beside the target, which is then renamed
// over it: a reader sees the old file or the whole new one, never a part.
// A cache file is not worth a disk flush: one cut short by a crash fails the
// checks next time and is made again.
//
// The cache never takes the space the player's progress needs. A write goes
// ahead only while the disk keeps `kKeepFree` bytes free after it; below
// that it is refused (the picture or sound is simply made again next time),
// and the cache folders of the data folder give their space back, oldest
// files first, until that much is free again or they are empty. The store
// asks for the same when the disk refuses a save (`GiveBackSpace`). The
// free space is asked of statvfs(3); tests put a probe of their own in its
// place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A 64-bit checksum of bytes, taken in pieces of any size (the same bytes
// give the same value however they are cut). Not cryptographic: it tells
// damaged and foreign files from good ones, and keys apart.
class Checksum {
  public:
    explicit Checksum(std::uint64_t seed = 0);
    Checksum& Add(const void* data, std::size_t bytes);
    Checksum& Add(std::string_view text) { return Add(text.data(), text.size()); }
    std::uint64_t Value() const;

  private:
    // Four lanes take turns over the words of each 32-byte stripe, so that
    // their multiplications overlap: a few megabytes take a millisecond.
    void Stripe(const unsigned char* p);
    std::uint64_t _lanes[4];
    std::uint64_t _length = 0;
    unsigned char _pending[32] = {};
    std::size_t _pendingBytes = 0;
};

class CacheFile {
  public:
    // What a file that passed every check holds.
    struct Contents {
        std::string meta;
        std::uint64_t payloadOffset = 0;  // where the payload starts in the file
        std::uint64_t payloadBytes = 0;
        // The payload itself, when it was asked for.
        std::unique_ptr<unsigned char[]> payload;
    };

    // Reads and checks `file`: nullopt unless it is a whole, undamaged file
    // of this magic (8 characters at most), version and key. The payload is
    // always read to check it; `keepPayload` hands it back.
    static std::optional<Contents> Read(const std::filesystem::path& file, std::string_view magic,
                                        std::uint32_t version, std::uint64_t key, bool keepPayload);
    // The same with the payload read into the caller's memory: `into` gets
    // the description and the payload's size once both have passed their
    // checks, and gives where `payloadBytes` bytes may be written (null: into
    // nothing, only checked). The memory is written before the payload's
    // checksum is known: on nullopt the caller throws away what it holds.
    using Destination = std::function<unsigned char*(const std::string& meta, std::uint64_t payloadBytes)>;
    static std::optional<Contents> ReadInto(const std::filesystem::path& file, std::string_view magic,
                                            std::uint32_t version, std::uint64_t key,
                                            const Destination& into);

    // A file written in pieces: Append the payload, then Commit. Until the
    // commit succeeds the target is untouched; a writer dropped without one
    // removes its temporary file. Folders are made as needed.
    class Writer {
      public:
        Writer(std::filesystem::path file, std::string_view magic, std::uint32_t version, std::uint64_t key,
               std::string meta);
        ~Writer();
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;

        void Append(const void* data, std::size_t bytes);
        // Puts the file in place; false (and nothing left behind) when any
        // step failed.
        bool Commit();

      private:
        std::filesystem::path _file, _temp;
        std::FILE* _out = nullptr;
        bool _failed = false;
        std::string _magic, _meta;
        std::uint32_t _version;
        std::uint64_t _key;
        std::uint64_t _bytes = 0;
        Checksum _checksum;
    };

    // The whole file at once.
    static bool Write(const std::filesystem::path& file, std::string_view magic, std::uint32_t version,
                      std::uint64_t key, std::string meta, const void* payload, std::size_t bytes);

    // Bytes a cache write leaves free on the disk, for the progress.
    static constexpr std::uintmax_t kKeepFree = 8ull << 20;
    // The folders of a data folder that hold only cache files.
    static constexpr const char* kFolders[] = {"rasters", "sounds"};

    // The bytes free for this program on the disk of `path` (nullopt when it
    // cannot be told). Replaced by `SetFreeSpaceProbe` (an empty probe puts
    // statvfs back); safe from any thread.
    using FreeSpaceProbe = std::function<std::optional<std::uintmax_t>(const std::filesystem::path&)>;
    static std::optional<std::uintmax_t> FreeSpace(const std::filesystem::path& path);
    static void SetFreeSpaceProbe(FreeSpaceProbe probe);
    // Removes cache files of `dataDir`'s cache folders, oldest first, until
    // `kKeepFree` bytes are free or none are left; answers the bytes freed.
    static std::uintmax_t GiveBackSpace(const std::filesystem::path& dataDir);

    // Keeps the files of `folder` within `maxBytes`: past it, the files
    // written longest ago go until three quarters of it are left. Temporary
    // files that a writer left behind (a crash while writing) go when they
    // are an hour old.
    static void Trim(const std::filesystem::path& folder, std::uintmax_t maxBytes);
};

}  // namespace engine
