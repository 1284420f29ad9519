// A worker thread that makes large rasters while frames go on being drawn.
//
// Rasterising a full-screen SVG takes longer than a frame (tens of
// milliseconds for the background). The renderer posts such a raster here,
// draws a quick small copy of it meanwhile, and takes the finished raster in
// a later frame. A job is a function run on the worker; its result waits,
// under the job's key, until the renderer takes it.
//
// Jobs run one at a time in the order posted. Destroying the worker drops the
// jobs not started and the results not taken; a job still running is left to
// finish on its own (it holds nothing of the renderer), then frees what it
// made and ends, so that closing the game never waits for a picture nobody
// will see.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

#include "engine/render/RasterCache.h"

namespace engine {

class RasterWorker {
  public:
    // What a job made: the raster (surface null when it failed) and, on
    // failure, why.
    struct Result {
        RasterCache::Raster raster;
        std::string error;
    };
    using Job = std::function<Result()>;

    RasterWorker() = default;
    ~RasterWorker();
    RasterWorker(const RasterWorker&) = delete;
    RasterWorker& operator=(const RasterWorker&) = delete;

    // Whether this build can run a worker thread at all.
    static bool Supported();

    // Queues `job` under `key`; a key already queued, running or waiting to be
    // taken is not queued again. Of the jobs of one `group` (one picture at
    // other sizes) at most kMaxQueuedInGroup wait to start: a newer one drops
    // the oldest (a window being resized asks for a new size every frame,
    // and only the last ones matter). Results never taken are dropped, the
    // oldest first, beyond kMaxWaiting.
    static constexpr size_t kMaxQueuedInGroup = 2;
    static constexpr size_t kMaxWaiting = 8;
    void Post(const std::string& key, Job job, const std::string& group = {});
    // Whether `key` is queued, running or done and not taken.
    bool Has(const std::string& key) const;
    // Whether a job is queued or running.
    bool Busy() const;
    // The result of `key` if its job is done (it is handed over once).
    std::optional<Result> Take(const std::string& key);
    // The result of `key`, waiting for its job to finish; a job not started
    // yet is run here at once. Nullopt when `key` was never posted.
    std::optional<Result> Wait(const std::string& key);
    // Waits until every job posted so far has finished.
    void Finish();

  private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        struct Queued {
            std::string key, group;
            Job job;
        };
        std::deque<Queued> queue;
        std::string running;  // the key of the job on the worker ("" when none)
        std::unordered_map<std::string, Result> done;
        std::deque<std::string> doneOrder;  // the keys of `done`, oldest first
        bool closed = false;
    };
    static void Work(std::shared_ptr<Shared> shared);
    static void Free(Result& result);

    std::shared_ptr<Shared> _shared = std::make_shared<Shared>();
    std::thread _thread;
};

}  // namespace engine
