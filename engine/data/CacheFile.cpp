// Cache files: the header, its checks, and the write through a temporary file.
#include "engine/data/CacheFile.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <iostream>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {

namespace {

// All three multipliers are odd, so a product modulo 2^64 loses nothing of the word put in. They
// are part of the file format: with another value the checksums of files already on disk no longer
// match, and those files read as absent.
constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kP2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kP3 = 0x165667B19E3779F9ull;

// `bits` must be 1 to 63: with 0 the right shift would be by 64, which is undefined for a 64-bit
// value.
std::uint64_t Rotl(std::uint64_t v, int bits) {
    return (v << bits) | (v >> (64 - bits));
}

// Goes to disk as it lies in memory, in the byte order of the machine. The fields add up to 8 + 2
// * 4 + 6 * 8 = 64 bytes, so there is no padding whose stray bytes could enter the checksum.
// `headerChecksum` has to stay last, because `HeaderChecksum` covers the 56 bytes before it.
struct Header {
    char magic[8];
    std::uint32_t version;
    std::uint32_t headerBytes;
    std::uint64_t key;
    std::uint64_t metaBytes;
    std::uint64_t payloadBytes;
    std::uint64_t metaChecksum;
    std::uint64_t payloadChecksum;
    std::uint64_t headerChecksum;  // of every field above
};
static_assert(sizeof(Header) == 64);

// `ReadInto` refuses a file with a longer meta, so a maker's description has to fit in 65,536
// bytes.
constexpr std::uint64_t kMaxMeta = 64 * 1024;
constexpr std::size_t kPiece = 256 * 1024;

// A short magic is filled up with zeros so that all 8 bytes can be compared at once. A longer one
// is cut, so two that share their first 8 characters count as the same.
void SetMagic(char (&out)[8], std::string_view magic) {
    std::memset(out, 0, sizeof out);
    std::memcpy(out, magic.data(), std::min(magic.size(), sizeof out));
}

// The seeds keep the parts apart: 1 for the header, 2 for the meta, 3 for the payload. `Writer`
// and `ReadInto` must use the same ones.
std::uint64_t HeaderChecksum(const Header& h) {
    return Checksum(1).Add(&h, offsetof(Header, headerChecksum)).Value();
}

// A name beside `file` that no other writer (thread or process) picks.
std::filesystem::path TempName(const std::filesystem::path& file) {
    static std::atomic<unsigned> serial{0};
    const auto ticks =
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    const auto thread = std::hash<std::thread::id>{}(std::this_thread::get_id());
    std::filesystem::path temp = file;
    // `Trim` knows abandoned files by this ".tmp-", so the two must change together. The serial
    // tells apart names made within one process, even in the same tick.
    temp += ".tmp-" + std::to_string(ticks ^ thread) + "-" + std::to_string(serial++);
    return temp;
}

// Drops the result of fclose, which is fine for a file only read. `Writer` closes its file by hand
// because there the result matters.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

Checksum::Checksum(std::uint64_t seed) : _lanes{seed + kP1 + kP2, seed + kP2, seed, seed - kP1} {}

void Checksum::Stripe(const unsigned char* p) {
    for (int i = 0; i < 4; ++i) {
        std::uint64_t w;
        // Copied rather than read through a cast pointer, since `p` may point anywhere in the
        // caller's data and need not be aligned.
        std::memcpy(&w, p + 8 * i, sizeof w);
        _lanes[i] = Rotl(_lanes[i] + w * kP2, 31) * kP1;
    }
}

// Between calls fewer than 32 bytes wait in `_pending`, which is what makes the value independent
// of the cuts. Adding 20 bytes and then 50: 12 of the 50 complete the first stripe, 32 go straight
// from the caller's memory as the second, and 6 are left waiting.
Checksum& Checksum::Add(const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    _length += bytes;
    if (_pendingBytes > 0) {
        const std::size_t take = std::min(bytes, sizeof _pending - _pendingBytes);
        std::memcpy(_pending + _pendingBytes, p, take);
        _pendingBytes += take;
        p += take;
        bytes -= take;
        if (_pendingBytes < sizeof _pending) return *this;
        Stripe(_pending);
        _pendingBytes = 0;
    }
    for (; bytes >= sizeof _pending; p += sizeof _pending, bytes -= sizeof _pending) Stripe(p);
    std::memcpy(_pending, p, bytes);
    _pendingBytes = bytes;
    return *this;
}

// Works on a copy of the state, so more bytes may be added afterwards. For input under 32 bytes
// the lanes are still at their seeded start, and only the length and the waiting bytes tell such
// inputs apart.
std::uint64_t Checksum::Value() const {
    std::uint64_t h = Rotl(_lanes[0], 1) + Rotl(_lanes[1], 7) + Rotl(_lanes[2], 12) + Rotl(_lanes[3], 18);
    for (std::uint64_t lane : _lanes) h = (h ^ (Rotl(lane * kP2, 31) * kP1)) * kP1 + kP3;
    h += _length;
    // What is left of the last stripe, a byte at a time.
    for (std::size_t i = 0; i < _pendingBytes; ++i) h = Rotl(h ^ (_pending[i] * kP3), 11) * kP1;
    // Every bit of the state reaches every bit of the value.
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    h ^= h >> 32;
    return h;
}

std::optional<CacheFile::Contents> CacheFile::Read(const std::filesystem::path& file, std::string_view magic,
                                                   std::uint32_t version, std::uint64_t key,
                                                   bool keepPayload) {
    std::unique_ptr<unsigned char[]> payload;
    auto contents = ReadInto(file, magic, version, key, [&](const std::string&, std::uint64_t bytes) {
        if (!keepPayload) return static_cast<unsigned char*>(nullptr);
        // Plain `new` leaves the memory unset, sparing a pass of zeroing over bytes that are about
        // to be read in. The size has already been held against the real file size, so a damaged
        // header cannot ask for a huge block.
        payload.reset(new unsigned char[std::max<std::uint64_t>(bytes, 1)]);
        return payload.get();
    });
    // Handed over only on success; otherwise the partly filled buffer is freed on return.
    if (contents) contents->payload = std::move(payload);
    return contents;
}

std::optional<CacheFile::Contents> CacheFile::ReadInto(const std::filesystem::path& file,
                                                       std::string_view magic, std::uint32_t version,
                                                       std::uint64_t key, const Destination& into) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size < sizeof(Header)) return std::nullopt;
    std::unique_ptr<std::FILE, FileCloser> in(std::fopen(file.string().c_str(), "rb"));
    if (!in) return std::nullopt;
    Header h{};
    if (std::fread(&h, sizeof h, 1, in.get()) != 1) return std::nullopt;
    char expected[8];
    SetMagic(expected, magic);
    // The two upper limits come before the sum so that it cannot wrap around and match by
    // accident. With 100 bytes of meta and 1000 of payload the file must be exactly 64 + 100 +
    // 1000 = 1164 bytes.
    if (std::memcmp(h.magic, expected, sizeof expected) != 0 || h.version != version ||
        h.headerBytes != sizeof(Header) || h.key != key || h.headerChecksum != HeaderChecksum(h) ||
        h.metaBytes > kMaxMeta || h.payloadBytes > size ||
        sizeof(Header) + h.metaBytes + h.payloadBytes != size)
        return std::nullopt;

    Contents contents;
    contents.meta.resize(h.metaBytes);
    // An empty meta skips the read, because fread answers 0 for items of size 0 and that would
    // look like a failure.
    if (h.metaBytes > 0 && std::fread(contents.meta.data(), h.metaBytes, 1, in.get()) != 1)
        return std::nullopt;
    if (Checksum(2).Add(contents.meta).Value() != h.metaChecksum) return std::nullopt;
    contents.payloadOffset = sizeof(Header) + h.metaBytes;
    contents.payloadBytes = h.payloadBytes;

    // Read and checked in pieces, into the caller's memory or a small buffer.
    const auto total = static_cast<std::size_t>(h.payloadBytes);
    unsigned char* destination = into ? into(contents.meta, h.payloadBytes) : nullptr;
    std::vector<unsigned char> scratch;
    // Without a destination each piece overwrites the one before, so checking a large payload
    // takes 256 KiB at most.
    if (!destination) scratch.resize(std::min(total, kPiece));
    Checksum sum(3);
    for (std::size_t done = 0; done < total;) {
        const std::size_t n = std::min(kPiece, total - done);
        unsigned char* piece = destination ? destination + done : scratch.data();
        if (std::fread(piece, 1, n, in.get()) != n) return std::nullopt;
        sum.Add(piece, n);
        done += n;
    }
    if (sum.Value() != h.payloadChecksum) return std::nullopt;
    return contents;
}

namespace {

// Guards `g_probe`, which may be replaced while writers on other threads ask for the free space.
std::mutex g_probeMutex;
CacheFile::FreeSpaceProbe g_probe;
std::atomic<bool> g_reportedLowSpace{false};

// Whether a cache write into `folder` (a cache folder of a data folder) may
// go ahead; when not, the cache gives its space back and says so once.
bool RoomForCache(const std::filesystem::path& folder) {
    // Free space that cannot be told counts as enough. When it is too low the answer is false even
    // if giving back made room: this write is dropped, and the next one asks afresh.
    auto free = CacheFile::FreeSpace(folder.parent_path());
    if (!free || *free >= CacheFile::kKeepFree) return true;
    const std::uintmax_t freed = CacheFile::GiveBackSpace(folder.parent_path());
    if (!g_reportedLowSpace.exchange(true))
        std::cerr << "cache: " << *free / 1024 << " KiB free on the disk of " << folder.parent_path().string()
                  << ", less than the " << (CacheFile::kKeepFree >> 20)
                  << " MiB kept for the saved progress: pictures and sounds are not kept while it is low ("
                  << freed / 1024 << " KiB of them given back)\n";
    return false;
}

}  // namespace

std::optional<std::uintmax_t> CacheFile::FreeSpace(const std::filesystem::path& path) {
    {
        // The probe runs with the mutex held, so it must not call `FreeSpace` or
        // `SetFreeSpaceProbe` itself.
        std::lock_guard lock(g_probeMutex);
        if (g_probe) return g_probe(path);
    }
    struct statvfs info {};
    if (::statvfs(path.c_str(), &info) != 0) return std::nullopt;
    // Widened before multiplying so the product cannot overflow a narrower type. 2048 blocks of
    // 4096 bytes give 8 MiB, just enough for `RoomForCache`.
    return static_cast<std::uintmax_t>(info.f_bavail) * info.f_frsize;
}

void CacheFile::SetFreeSpaceProbe(FreeSpaceProbe probe) {
    std::lock_guard lock(g_probeMutex);
    g_probe = std::move(probe);
    g_reportedLowSpace = false;
}

std::uintmax_t CacheFile::GiveBackSpace(const std::filesystem::path& dataDir) {
    namespace fs = std::filesystem;
    struct Entry {
        fs::file_time_type time;
        std::uintmax_t bytes;
        fs::path path;
    };
    // Both folders go into one list, so age decides across them and not folder by folder. A folder
    // that does not exist sets `ec` and adds nothing.
    std::vector<Entry> files;
    for (const char* name : kFolders) {
        std::error_code ec;
        for (fs::directory_iterator it(dataDir / name, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code e;
            if (!it->is_regular_file(e)) continue;
            Entry entry{it->last_write_time(e), it->file_size(e), it->path()};
            if (!e) files.push_back(std::move(entry));
        }
    }
    std::sort(files.begin(), files.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
    std::uintmax_t freed = 0;
    for (const Entry& entry : files) {
        // Asked again before each removal, since other programs use the disk too. An unknown
        // answer does not stop the loop, so then it tries to remove all the listed files.
        auto free = FreeSpace(dataDir);
        if (free && *free >= kKeepFree) break;
        std::error_code e;
        if (fs::remove(entry.path, e)) freed += entry.bytes;
    }
    return freed;
}

// Failures are kept in `_failed` and not thrown: a caller may go on to `Append` and learns the
// outcome from `Commit`. The payload's seed 3 matches the one in `ReadInto`.
CacheFile::Writer::Writer(std::filesystem::path file, std::string_view magic, std::uint32_t version,
                          std::uint64_t key, std::string meta)
    : _file(std::move(file)),
      _magic(magic),
      _meta(std::move(meta)),
      _version(version),
      _key(key),
      _checksum(3) {
    if (!RoomForCache(_file.parent_path())) {
        _failed = true;
        return;
    }
    std::error_code ec;
    // The error is not looked at here: if the folder is missing, the fopen below fails and reports
    // it.
    std::filesystem::create_directories(_file.parent_path(), ec);
    _temp = TempName(_file);
    _out = std::fopen(_temp.string().c_str(), "wb");
    if (!_out) {
        _failed = true;
        return;
    }
    // The header is written last, once the payload's checksum is known.
    const Header blank{};
    if (std::fwrite(&blank, sizeof blank, 1, _out) != 1 ||
        (!_meta.empty() && std::fwrite(_meta.data(), _meta.size(), 1, _out) != 1))
        _failed = true;
}

// `_temp` is empty after a successful `Commit`, or when the writer was refused before it had a
// name, so there is nothing to remove then.
CacheFile::Writer::~Writer() {
    if (_out) std::fclose(_out);
    if (!_temp.empty()) {
        std::error_code ec;
        std::filesystem::remove(_temp, ec);
    }
}

// After a failure further pieces are ignored. Must not be called after `Commit`, which has closed
// `_out`.
void CacheFile::Writer::Append(const void* data, std::size_t bytes) {
    if (_failed || bytes == 0) return;
    if (std::fwrite(data, 1, bytes, _out) != bytes) {
        _failed = true;
        return;
    }
    _checksum.Add(data, bytes);
    _bytes += bytes;
}

// Works once: a second call finds `_out` closed and answers false, even if the first succeeded.
bool CacheFile::Writer::Commit() {
    if (!_out) return false;
    Header h{};
    SetMagic(h.magic, _magic);
    h.version = _version;
    h.headerBytes = sizeof(Header);
    h.key = _key;
    h.metaBytes = _meta.size();
    h.payloadBytes = _bytes;
    h.metaChecksum = Checksum(2).Add(_meta).Value();
    h.payloadChecksum = _checksum.Value();
    h.headerChecksum = HeaderChecksum(h);
    if (!_failed && (std::fseek(_out, 0, SEEK_SET) != 0 || std::fwrite(&h, sizeof h, 1, _out) != 1))
        _failed = true;
    // Closed even after a failure. Buffered bytes may reach the disk only now, so a full disk can
    // first show here, and the rename must wait for this result.
    if (std::fclose(_out) != 0) _failed = true;
    _out = nullptr;
    // The file took what was free meanwhile: it goes rather than the save's room.
    if (!_failed && !RoomForCache(_file.parent_path())) _failed = true;
    if (_failed) return false;  // the destructor removes the temporary file
    std::error_code ec;
    std::filesystem::rename(_temp, _file, ec);
    if (ec) return false;
    // The name now belongs to no file of this writer, and clearing it keeps the destructor from
    // removing anything.
    _temp.clear();
    return true;
}

bool CacheFile::Write(const std::filesystem::path& file, std::string_view magic, std::uint32_t version,
                      std::uint64_t key, std::string meta, const void* payload, std::size_t bytes) {
    Writer writer(file, magic, version, key, std::move(meta));
    // A failed append needs no check here, as `Commit` answers false for it.
    writer.Append(payload, bytes);
    return writer.Commit();
}

void CacheFile::Trim(const std::filesystem::path& folder, std::uintmax_t maxBytes) {
    namespace fs = std::filesystem;
    struct Entry {
        fs::file_time_type time;
        std::uintmax_t bytes;
        fs::path path;
    };
    std::vector<Entry> files;
    std::uintmax_t total = 0;
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e;
        if (!it->is_regular_file(e)) continue;
        Entry entry{it->last_write_time(e), it->file_size(e), it->path()};
        if (e) continue;
        // Temporary files are left out of the total. A young one may belong to a writer still at
        // work, so it is left alone.
        if (entry.path.filename().string().find(".tmp-") != std::string::npos) {
            if (now - entry.time > std::chrono::hours(1)) fs::remove(entry.path, e);
            continue;
        }
        total += entry.bytes;
        files.push_back(std::move(entry));
    }
    if (total <= maxBytes) return;
    std::sort(files.begin(), files.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
    for (const Entry& entry : files) {
        // Stopping at three quarters spares the next few writes another round of removals: with a
        // limit of 100 MB, 120 MB shrink to 75 MB or less. Dividing first keeps a very large
        // `maxBytes` from overflowing.
        if (total <= maxBytes / 4 * 3) break;
        std::error_code e;
        // A file that could not be removed still counts, so newer ones go in its place.
        if (fs::remove(entry.path, e)) total -= entry.bytes;
    }
}

}  // namespace engine
