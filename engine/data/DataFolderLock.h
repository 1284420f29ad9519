// The claim of one running copy of a program on its data folder. Two copies on
// one folder would each save the progress they loaded at start and quietly
// undo the other's gains, so the program takes this lock before it opens the
// store and holds it for the whole run; a second copy finds it taken and
// ends without touching the folder.
//
// The lock is flock(2) on a file of the folder that the program names: the system drops it
// when the holder ends in any way (a crash, a kill), so a stale file never
// keeps the player out. The holder writes its process id into the file, only
// to name it in the second copy's message. The lock file is refused when it
// is not a regular file (RegularFile); a folder where no file can be made
// (read-only) cannot be locked, and says so.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
  public:
    enum class State {
        Held,      // this run holds the folder
        Taken,     // another running program holds it
        Unusable,  // the lock file cannot be opened or locked (`Error()` says why)
    };

    // Tries once, without waiting, to take the lock of `folder` on its file `fileName`.
    DataFolderLock(const std::filesystem::path& folder, const std::string& fileName);
    ~DataFolderLock();  // lets go of the lock
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State GetState() const { return _state; }
    // With `Taken`: the holder's process id as it wrote it, or 0 when unknown.
    long HolderPid() const { return _holder; }
    const std::string& Error() const { return _error; }
    std::filesystem::path File() const { return _file; }

  private:
    std::filesystem::path _file;
    int _fd = -1;
    State _state = State::Unusable;
    long _holder = 0;
    std::string _error;
};

}  // namespace engine
