// Running plays, here or in worker processes.
#include "tools/levelsim/Simulation.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "game/balance/LevelPlayer.h"

namespace LevelSim {

namespace {

struct Task {
    size_t level, model;
};

std::vector<Task> Tasks(const std::vector<App::Entity::Level>& levels, const Simulation::Options& options) {
    std::vector<Task> tasks;
    for (size_t l = 0; l < levels.size(); ++l)
        for (size_t m = 0; m < options.models.size(); ++m) {
            const int upTo = m < options.upToLevel.size() ? options.upToLevel[m] : 0;
            if (upTo > 0 && levels[l].Id() > upTo) continue;
            tasks.push_back({l, m});
        }
    return tasks;
}

// Plays the tasks whose index is `worker` modulo `workers`; each play goes to `report`.
template <class Report>
void PlayTasks(const std::vector<App::Entity::Level>& levels, const Simulation::Options& options,
               const std::vector<Task>& tasks, size_t worker, size_t workers, Report&& report) {
    LevelPlayer player;
    for (size_t t = worker; t < tasks.size(); t += workers) {
        const auto& level = levels[tasks[t].level];
        const auto& model = options.models[tasks[t].model];
        for (int p = 0; p < options.plays; ++p)
            report(tasks[t], p,
                   player.Play(level, model, Simulation::PlaySeed(options.seed, level.key, model.name, p)));
    }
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

}  // namespace

std::uint64_t Simulation::PlaySeed(std::uint64_t seed, const std::string& levelKey, const std::string& model,
                                   int play) {
    // FNV-1a over the parts, then a final mix (splitmix64).
    std::uint64_t h = 1469598103934665603ULL ^ seed;
    auto add = [&h](const std::string& s) {
        for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
        h = (h ^ 0xff) * 1099511628211ULL;
    };
    add(levelKey);
    add(model);
    add(std::to_string(play));
    h += 0x9e3779b97f4a7c15ULL;
    h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ULL;
    h = (h ^ (h >> 27)) * 0x94d049bb133111ebULL;
    return h ^ (h >> 31);
}

Simulation::Results Simulation::Run(const std::vector<App::Entity::Level>& levels, const Options& options) {
    Results results(levels.size(), std::vector<std::vector<PlayResult>>(options.models.size()));
    const std::vector<Task> tasks = Tasks(levels, options);
    for (const Task& t : tasks) results[t.level][t.model].resize(static_cast<size_t>(options.plays));

    const size_t workers =
        std::max<size_t>(1, std::min<size_t>(static_cast<size_t>(options.jobs), tasks.size()));
    if (workers == 1) {
        PlayTasks(levels, options, tasks, 0, 1, [&](const Task& t, int p, const PlayResult& r) {
            results[t.level][t.model][static_cast<size_t>(p)] = r;
        });
        return results;
    }

    std::fflush(nullptr);
    std::vector<pid_t> children;
    std::vector<FILE*> pipes;
    for (size_t w = 0; w < workers; ++w) {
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
                PlayTasks(levels, options, tasks, w, workers, [&](const Task& t, int p, const PlayResult& r) {
                    WriteAll(fds[1], std::to_string(t.level) + ' ' + std::to_string(t.model) + ' ' +
                                         std::to_string(p) + ' ' + r.ToLine() + '\n');
                });
            } catch (const std::exception& e) {
                std::string why = e.what();
                for (char& c : why)
                    if (c == '\n') c = ' ';
                WriteAll(fds[1], "error " + why + '\n');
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
            size_t l = 0, m = 0;
            int p = 0, used = 0;
            if (std::sscanf(text.c_str(), "%zu %zu %d %n", &l, &m, &p, &used) < 3 || l >= results.size() ||
                m >= results[l].size() || p < 0 || static_cast<size_t>(p) >= results[l][m].size()) {
                if (failure.empty()) failure = "a worker sent a line that is not a play: \"" + text + "\"";
                continue;
            }
            results[l][m][static_cast<size_t>(p)] =
                PlayResult::FromLine(text.substr(static_cast<size_t>(used)));
        }
        std::free(line);
        std::fclose(in);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (failure.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            failure = "a worker process ended without finishing its plays";
    }
    if (!failure.empty()) throw std::runtime_error(failure);
    return results;
}

}  // namespace LevelSim
