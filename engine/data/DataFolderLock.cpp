// One running copy per data folder, through flock(2) on a file in it.
#include "engine/data/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/data/RegularFile.h"

namespace engine {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder, const std::string& fileName)
    : _file(folder / fileName) {
    _fd = RegularFile::Open(_file, O_RDWR | O_CREAT, _error);
    if (_fd < 0) return;
    int rc;
    do {
        rc = ::flock(_fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        if (errno == EWOULDBLOCK) {
            _state = State::Taken;
            char text[32] = {};
            const ssize_t got = ::pread(_fd, text, sizeof text - 1, 0);
            if (got > 0) _holder = std::strtol(text, nullptr, 10);
        } else {
            _error = "cannot lock " + _file.string() + ": " + std::strerror(errno);
        }
        ::close(_fd);
        _fd = -1;
        return;
    }
    _state = State::Held;
    const std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
    if (::ftruncate(_fd, 0) == 0) RegularFile::WriteAll(_fd, pid.data(), pid.size());
}

DataFolderLock::~DataFolderLock() {
    // The file stays: removing it would let a copy starting meanwhile lock a
    // new file while a third still waits on the old one.
    if (_fd >= 0) ::close(_fd);
}

}  // namespace engine
