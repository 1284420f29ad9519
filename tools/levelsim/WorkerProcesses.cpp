// Worker processes with a pipe each, read line by line by the parent.
#include "tools/levelsim/WorkerProcesses.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <vector>

namespace LevelSim {

namespace {

// A pipe may take only part of the text, so the loop goes on from what was written. Only children
// call this, so the _exit ends a worker, and its status 3 tells the parent.
void WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(3);
        done += static_cast<size_t>(n);
    }
}

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

}  // namespace

void WorkerProcesses::Run(int workers, const std::function<void(int worker, const Send& send)>& work,
                          const Read& read, const std::string& what) {
    // fork copies unwritten stdio buffers; emptying them first leaves the children no pending
    // output to repeat.
    std::fflush(nullptr);
    std::vector<pid_t> children;
    std::vector<FILE*> pipes;
    for (int w = 0; w < workers; ++w) {
        int fds[2];
        if (pipe(fds) != 0)
            throw std::runtime_error(std::string("no pipe for a worker: ") + std::strerror(errno));
        const pid_t pid = fork();
        if (pid < 0) throw std::runtime_error(std::string("no worker process: ") + std::strerror(errno));
        if (pid == 0) {
            close(fds[0]);
            // These are the read ends of earlier workers' pipes, inherited through fork; closing
            // them leaves the parent as their only reader.
            for (FILE* other : pipes) std::fclose(other);
            int status = 0;
            try {
                work(w, [fd = fds[1]](const std::string& line) { WriteAll(fd, OneLine(line) + '\n'); });
            } catch (const std::exception& e) {
                WriteAll(fds[1], "error " + OneLine(e.what()) + '\n');
                status = 1;
            }
            close(fds[1]);
            // _exit skips the exit handlers and static destructors the child inherited from the
            // parent.
            _exit(status);
        }
        // While the parent holds a write end, getline would never see the end of the pipe. Closing
        // it before the next fork also keeps later children from inheriting it.
        close(fds[1]);
        children.push_back(pid);
        pipes.push_back(fdopen(fds[0], "r"));
    }

    std::string failure;
    // Pipes are read in worker order, so the failure kept is the first in that order, not in time.
    // A later worker that fills its pipe waits until its turn comes.
    for (FILE* in : pipes) {
        char* line = nullptr;
        size_t capacity = 0;
        while (getline(&line, &capacity, in) > 0) {
            std::string text(line);
            if (!text.empty() && text.back() == '\n') text.pop_back();
            if (text.rfind("error ", 0) == 0) {
                if (failure.empty()) failure = text.substr(6);
                continue;
            }
            std::string wrong = read(text);
            // Reading goes on after a failure, so that workers can still write everything and
            // finish; only the first message is kept.
            if (failure.empty() && !wrong.empty()) failure = std::move(wrong);
        }
        std::free(line);
        std::fclose(in);
    }
    // Each child is waited for even after a failure, so none is left as a zombie. A reason already
    // received wins over the general message here.
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (failure.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            failure = "a worker process ended without finishing " + what;
    }
    if (!failure.empty()) throw std::runtime_error(failure);
}

}  // namespace LevelSim
