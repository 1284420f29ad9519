// Making and balancing generated levels, here or in worker processes.
#include "tools/levelsim/Generated.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "game/services/LevelBalancer.h"
#include "game/services/LevelGenerator.h"

namespace LevelSim {

namespace {

Generated::Made Balance(int id) {
    App::Services::LevelBalancer balancer(App::Services::LevelGenerator::Make(id));
    balancer.Finish();
    return {balancer.Result(), balancer.Problem()};
}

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

std::vector<Generated::Made> Generated::Make(int first, int count, int jobs) {
    std::vector<Made> made(static_cast<size_t>(std::max(count, 0)));
    const int workers = std::max(1, std::min(jobs, count));
    if (count <= 0) return made;
    if (workers == 1) {
        for (int i = 0; i < count; ++i) made[static_cast<size_t>(i)] = Balance(first + i);
        return made;
    }

    // Each worker balances every workers-th level and sends it back as two
    // lines: "level INDEX JSON" (the record is compact JSON, one line) and
    // "problem INDEX TEXT".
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
            for (FILE* other : pipes) std::fclose(other);
            int status = 0;
            try {
                for (int i = w; i < count; i += workers) {
                    const Made m = Balance(first + i);
                    WriteAll(fds[1], "level " + std::to_string(i) + ' ' + OneLine(m.level.ToJson()) + '\n' +
                                         "problem " + std::to_string(i) + ' ' + OneLine(m.problem) + '\n');
                }
            } catch (const std::exception& e) {
                WriteAll(fds[1], "error " + OneLine(e.what()) + '\n');
                status = 1;
            }
            close(fds[1]);
            _exit(status);
        }
        close(fds[1]);
        children.push_back(pid);
        pipes.push_back(fdopen(fds[0], "r"));
    }

    std::string failure;
    std::vector<bool> got(made.size(), false);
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
            const bool isLevel = text.rfind("level ", 0) == 0, isProblem = text.rfind("problem ", 0) == 0;
            const size_t at = text.find(' ', isLevel ? 6 : 8);
            char* end = nullptr;
            const unsigned long index =
                isLevel || isProblem ? std::strtoul(text.c_str() + (isLevel ? 6 : 8), &end, 10) : 0;
            if ((!isLevel && !isProblem) || at == std::string::npos || index >= made.size()) {
                if (failure.empty()) failure = "a worker sent a line that is not a level: \"" + text + "\"";
                continue;
            }
            const std::string rest = text.substr(at + 1);
            try {
                if (isLevel) {
                    made[index].level = App::Entity::Level::FromJson(rest);
                    got[index] = true;
                } else {
                    made[index].problem = rest;
                }
            } catch (const std::exception& e) {
                if (failure.empty())
                    failure = std::string("a worker sent a level that does not read: ") + e.what();
            }
        }
        std::free(line);
        std::fclose(in);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (failure.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            failure = "a worker process ended without finishing its levels";
    }
    if (failure.empty() && std::find(got.begin(), got.end(), false) != got.end())
        failure = "a worker left a level unmade";
    if (!failure.empty()) throw std::runtime_error(failure);
    return made;
}

}  // namespace LevelSim
