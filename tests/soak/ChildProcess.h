// A child process of the soak tool: this same program started again with
// other arguments, its standard output read through a pipe line by line, its
// standard error kept in a file, and its end (a normal exit, a signal, or a
// SIGKILL sent on purpose) told apart.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace soak {

class ChildProcess {
  public:
    // Starts `/proc/self/exe args...`; standard error goes to `errorFile`.
    ChildProcess(const std::vector<std::string>& args, const std::filesystem::path& errorFile);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of its output without the newline; nullopt once the
    // output has ended (the child is gone) or `timeoutMs` passed without one.
    std::optional<std::string> ReadLine(int timeoutMs);
    // Every line up to the end of its output (when the child ends).
    std::vector<std::string> ReadRest();
    void Kill();
    // Waits for the end. The exit status, or 128 + the signal's number.
    int Wait();
    pid_t Pid() const { return _pid; }

  private:
    pid_t _pid = -1;
    int _out = -1;
    std::string _buffer;
    bool _ended = false;
    std::optional<int> _status;
};

// The text of a file (for a child's standard error).
std::string ReadFile(const std::filesystem::path& file);

}  // namespace soak
