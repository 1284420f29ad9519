// Starting, reading, killing and waiting for a child process.
#include "tests/soak/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Starts this program again as a child with its output on a pipe, hands that output over by lines,
// and collects the exit status once. Output is gathered in a buffer until a newline arrives, and
// the stored status tells the other methods that the child is already reaped. The environment
// declared here is passed on to the child unchanged.
extern char** environ;

namespace soak {

ChildProcess::ChildProcess(const std::vector<std::string>& args, const std::filesystem::path& errorFile) {
    int pipeFds[2];
    // Close-on-exec keeps both original ends out of the child; the copy made by dup2 below does
    // not have the flag and stays open as its standard output.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("soak: cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> all{"/proc/self/exe"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers reach into the strings of `all`, which must not change or go away before the
    // spawn.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&_pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    // The parent's write end goes next: while it stayed open, the reader would never see the end
    // of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // posix_spawn returns its error code directly. A throwing constructor runs no destructor, so
    // the read end is closed by hand.
    if (rc != 0) {
        ::close(pipeFds[0]);
        throw std::runtime_error("soak: cannot start a child process");
    }
    _out = pipeFds[0];
}

ChildProcess::~ChildProcess() {
    // A child not yet waited for is killed and reaped, so none outlives its object or stays a
    // zombie.
    if (!_status) {
        Kill();
        Wait();
    }
    if (_out >= 0) ::close(_out);
}

std::optional<std::string> ChildProcess::ReadLine(int timeoutMs) {
    for (;;) {
        if (size_t end = _buffer.find('\n'); end != std::string::npos) {
            std::string line = _buffer.substr(0, end);
            _buffer.erase(0, end + 1);
            return line;
        }
        // A last piece of text without a newline is not handed out.
        if (_ended) return std::nullopt;
        pollfd p{_out, POLLIN, 0};
        const int ready = ::poll(&p, 1, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        char chunk[4096];
        const ssize_t got = ::read(_out, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            _ended = true;
            continue;
        }
        _buffer.append(chunk, static_cast<size_t>(got));
    }
}

std::vector<std::string> ChildProcess::ReadRest() {
    std::vector<std::string> lines;
    while (auto line = ReadLine(-1)) lines.push_back(*line);
    return lines;
}

void ChildProcess::Kill() {
    // After the wait the system may give the pid to another process, so no signal is sent then.
    if (!_status && _pid > 0) ::kill(_pid, SIGKILL);
}

int ChildProcess::Wait() {
    if (_status) return *_status;
    int raw = 0;
    while (::waitpid(_pid, &raw, 0) < 0 && errno == EINTR) {
    }
    // A child ended by SIGKILL, signal 9, gives 137.
    _status = WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : WEXITSTATUS(raw);
    return *_status;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace soak
