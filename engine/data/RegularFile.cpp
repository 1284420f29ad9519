// Opening regular files without blocking, and refusing anything else.
#include "engine/data/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::string RegularFile::KindOf(unsigned mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

int RegularFile::Open(const std::filesystem::path& file, int flags, std::string& error, unsigned mode) {
    int fd;
    do {
        fd = ::open(file.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, static_cast<mode_t>(mode));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int why = errno;
        // A pipe opened for writing with no reader answers ENXIO at once;
        // say what it is rather than "no such device or address".
        struct stat info {};
        if (why == ENXIO && ::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
            error = file.string() + " is " + KindOf(info.st_mode) + ", not a regular file";
        else
            error = "cannot open " + file.string() + ": " + std::strerror(why);
        errno = why;
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = "cannot open " + file.string() + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        error = file.string() + " is " + KindOf(info.st_mode) + ", not a regular file";
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    // A regular file never blocks anyway; the flag is dropped so that the
    // caller's reads and writes behave as it expects.
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

bool RegularFile::WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t wrote = ::write(fd, data, size);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        data += wrote;
        size -= static_cast<size_t>(wrote);
    }
    return true;
}

}  // namespace engine
