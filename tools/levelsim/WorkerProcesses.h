// Work spread over worker processes (fork), each sending its results back to
// the parent as lines of text through a pipe of its own. The simulator's
// plays and the generated levels' balancing run this way: processes, not
// threads, so that nothing of one worker's state reaches another.
//
// A worker's function writes its lines with `Send`; a throw in it becomes an
// "error TEXT" line and a failed exit. The parent hands every other line to
// its reader, and `Run` throws the first error a worker sent, the first a
// reader gave back, or the news of a worker that ended badly.
#pragma once

#include <functional>
#include <string>

namespace LevelSim {

class WorkerProcesses {
  public:
    // Writes one line (without its newline) to the parent; newlines inside are
    // sent as spaces.
    using Send = std::function<void(const std::string& line)>;
    // Takes one line a worker sent; answers an error text, or "" when the
    // line was taken.
    using Read = std::function<std::string(const std::string& line)>;

    // Runs `work(worker, send)` in `workers` processes (worker 0 to
    // workers - 1) and reads what they send; `what` names the work in the
    // message of a worker that ended badly ("its plays").
    static void Run(int workers, const std::function<void(int worker, const Send& send)>& work,
                    const Read& read, const std::string& what);
};

}  // namespace LevelSim
