// Opening a file of the data folder that must be an ordinary file. Anything
// else found under the name (a pipe, a device, a socket, a folder) would
// block the opener or take writes nobody keeps, so it is refused with a
// message saying what it is. The open itself never blocks: a pipe with no
// reader or writer is seen for what it is instead of waited on. The
// descriptor handed back blocks as usual again, and is closed on exec.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class RegularFile {
  public:
    // Opens `file` with the open(2) `flags` (O_CREAT takes `mode`); -1 with
    // `error` ("... is a pipe, not a regular file", or the system's reason)
    // when it is not a regular file or cannot be opened.
    static int Open(const std::filesystem::path& file, int flags, std::string& error, unsigned mode = 0644);
    // "a pipe", "a folder", "a device", "a socket", for messages.
    static std::string KindOf(unsigned mode);
    // Writes all of `size` bytes, going on after interruptions; false (errno
    // set) when the file refuses them.
    static bool WriteAll(int fd, const char* data, size_t size);
};

}  // namespace engine
