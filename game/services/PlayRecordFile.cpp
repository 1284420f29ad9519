// Appending, cutting down, mending and setting aside the play records.
#include "game/services/PlayRecordFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <system_error>
#include <utility>

#include "engine/data/CacheFile.h"
#include "engine/data/RegularFile.h"
#include "game/balance/PlayRecord.h"

namespace App::Services {

namespace {

// Reads a whole regular file; false with `error` when it cannot.
bool ReadAll(const std::filesystem::path& file, std::string& text, std::string& error) {
    // Every way out after this one closes the descriptor itself, so a new early return has to do
    // the same.
    const int fd = engine::RegularFile::Open(file, O_RDONLY, error);
    if (fd < 0) return false;
    text.clear();
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal that interrupts the read is no failure: the same read is tried again and
        // nothing already gathered is lost.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The message is built before the descriptor is closed, since closing may change
            // errno.
            error = "cannot read " + file.string() + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        // Zero bytes means the end of the file; a short read does not, so the loop goes on until
        // it sees zero.
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace

PlayRecordFile::PlayRecordFile(std::filesystem::path dataDir) : _path(std::move(dataDir) / kName) {}

std::string PlayRecordFile::Check(const std::string& text) {
    size_t start = 0;
    for (int number = 1; start < text.size(); ++number) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) break;
        try {
            // The parsed record is thrown away; only whether parsing throws matters here.
            LevelSim::PlayRecord::FromLine(std::string_view(text).substr(start, end - start));
        } catch (const std::exception& e) {
            return "line " + std::to_string(number) + ": " + e.what();
        }
        start = end + 1;
    }
    return {};
}

bool PlayRecordFile::Replace(const std::string& text, std::string& error) const {
    // Written whole beside the records, then put in their place: a crash
    // leaves either the old file or the new one.
    const std::filesystem::path temp = _path.string() + ".new";
    std::error_code ec;
    // Clears what an interrupted earlier write may have left under this name. A failure here is
    // ignored, because the open that follows reports its own.
    std::filesystem::remove(temp, ec);
    const int fd = engine::RegularFile::Open(temp, O_WRONLY | O_CREAT | O_TRUNC, error);
    if (fd < 0) return false;
    bool ok = engine::RegularFile::WriteAll(fd, text.data(), text.size());
    if (!ok) error = "cannot write " + temp.string() + ": " + std::strerror(errno);
    // The bytes are forced to disk before the rename, otherwise a crash could leave the records'
    // name on a file whose contents never arrived.
    if (ok && ::fsync(fd) != 0) {
        error = "cannot write " + temp.string() + ": " + std::strerror(errno);
        ok = false;
    }
    ::close(fd);
    if (ok) {
        std::filesystem::rename(temp, _path, ec);
        if (ec) {
            error = "cannot replace " + _path.string() + ": " + ec.message();
            ok = false;
        }
    }
    // After any failure the half-made copy goes, and the old records stay under their own name.
    if (!ok) std::filesystem::remove(temp, ec);
    return ok;
}

// Looks at a single byte instead of the whole file: with a size of 120 it reads offset 119. A file
// that cannot be opened or read answers false, which sends Append to Rewrite, where the error is
// reported.
bool PlayRecordFile::EndsWithLineBreak(std::uintmax_t size) const {
    if (size == 0) return true;
    std::string error;
    const int fd = engine::RegularFile::Open(_path, O_RDONLY, error);
    if (fd < 0) return false;
    char last = 0;
    const bool read = ::pread(fd, &last, 1, static_cast<off_t>(size - 1)) == 1;
    ::close(fd);
    return read && last == '\n';
}

bool PlayRecordFile::Append(const std::string& line) {
    try {
        // Mostly one whole line added at the end; the file is read only when
        // it must be cut down or its last write was cut short.
        std::error_code ec;
        // The link itself is looked at, not its target, so a symbolic link does not count as a
        // regular file and goes to Rewrite.
        const auto type = std::filesystem::symlink_status(_path, ec).type();
        std::uintmax_t size = 0;
        if (type == std::filesystem::file_type::regular) size = std::filesystem::file_size(_path, ec);
        const bool plain = !ec && (type == std::filesystem::file_type::not_found ||
                                   type == std::filesystem::file_type::regular);
        // The 1 is the line break still to be added. The size is compared first, so the file is
        // opened for its last byte only when the record would fit.
        if (!plain || size + line.size() + 1 > kMaxBytes || !EndsWithLineBreak(size)) return Rewrite(&line);
        if (!RoomFor(line.size() + 1)) return false;
        std::string error;
        // Record and line break go out together. If the write stops midway, the file ends without
        // a break, and the next Append notices that and has Rewrite drop the fragment.
        const std::string whole = line + '\n';
        const int fd = engine::RegularFile::Open(_path, O_WRONLY | O_APPEND | O_CREAT, error);
        if (fd < 0) {
            std::fprintf(stderr, "game: no play record written: %s\n", error.c_str());
            return false;
        }
        const bool ok = engine::RegularFile::WriteAll(fd, whole.data(), whole.size());
        if (!ok) error = "cannot write " + _path.string() + ": " + std::strerror(errno);
        ::close(fd);
        if (!ok) std::fprintf(stderr, "game: no play record written: %s\n", error.c_str());
        return ok;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "game: no play record written: %s\n", e.what());
        return false;
    }
}

bool PlayRecordFile::Mend() {
    try {
        // Without a line to add, Rewrite creates nothing when the file is missing, and leaves a
        // file that needs no change unwritten.
        return Rewrite(nullptr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "game: the play records cannot be checked: %s\n", e.what());
        return false;
    }
}

bool PlayRecordFile::RoomFor(std::uintmax_t bytes) const {
    // The progress comes first on a disk that is nearly full.
    if (const auto free = engine::CacheFile::FreeSpace(_path.parent_path());
        free && *free < engine::CacheFile::kKeepFree + bytes) {
        std::fprintf(stderr, "game: no play record written: the disk of %s is nearly full\n",
                     _path.parent_path().string().c_str());
        return false;
    }
    // Also reached when the free space could not be learnt: an unknown figure does not hold a
    // record back.
    return true;
}

bool PlayRecordFile::Rewrite(const std::string* line) {
    std::string error;
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(_path, ec);
    std::string text;
    // Only a file known to be missing counts as empty. Any other doubtful state goes through
    // ReadAll, whose failure ends the work before existing records could be replaced.
    if (status.type() != std::filesystem::file_type::not_found) {
        if (!ReadAll(_path, text, error)) {
            std::fprintf(stderr, "game: %s: %s\n",
                         line ? "no play record written" : "the play records are left alone", error.c_str());
            return false;
        }
    } else if (!line) {
        return true;
    }
    const std::uintmax_t before = text.size();
    bool rewrite = false;
    // A last line without its line break is a write a crash cut short.
    if (const size_t end = text.rfind('\n'); !text.empty() && text.back() != '\n') {
        // For example, "a\nb\nc" is cut to "a\nb\n"; text with no line break at all becomes empty.
        text.resize(end == std::string::npos ? 0 : end + 1);
        rewrite = true;
    }
    // This comes after the unfinished tail is dropped, so a write cut short never gets the whole
    // file set aside.
    if (const std::string broken = Check(text); !broken.empty()) {
        const std::filesystem::path aside = _path.string() + kBrokenSuffix;
        std::filesystem::rename(_path, aside, ec);
        if (ec) {
            std::fprintf(stderr, "game: the play records %s cannot be read (%s) nor set aside (%s)\n",
                         _path.string().c_str(), broken.c_str(), ec.message().c_str());
            // Going on from here would put the new file over records that could not be moved away.
            return false;
        }
        std::fprintf(stderr, "game: the play records %s cannot be read (%s); set aside as %s, begun anew\n",
                     _path.string().c_str(), broken.c_str(), aside.string().c_str());
        text.clear();
        // The rename has already taken the broken file away. With no line to add there is nothing
        // to write, even if a tail was cut above, and the file stays absent until a record comes.
        rewrite = line != nullptr;
    }
    if (line) {
        text += *line;
        text += '\n';
        rewrite = true;
    }
    if (text.size() > kMaxBytes) {
        // The oldest records go, whole lines at a time.
        size_t cut = 0;
        // Cutting down to the lower bound leaves room for many plain appends before the next cut.
        // With lines of 1,024 bytes, breaks included, the 769th passes the 786,432 limit; the
        // oldest 257 go and 512 stay, exactly 524,288 bytes.
        while (text.size() - cut > kKeepBytes) {
            const size_t next = text.find('\n', cut);
            // The last line is never cut, so the newest record survives even if it alone is longer
            // than the bound.
            if (next == std::string::npos || next + 1 >= text.size()) break;
            cut = next + 1;
        }
        text.erase(0, cut);
        rewrite = true;
    }
    // Nothing was dropped, added or cut, so the file on disk already matches the text.
    if (!rewrite) return true;
    if (!RoomFor(text.size() > before ? text.size() - before : 0)) return false;
    if (!Replace(text, error)) {
        std::fprintf(stderr, "game: no play record written: %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace App::Services
