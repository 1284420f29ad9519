// The raster worker: one thread taking jobs in order, results kept by key.
#include "engine/render/RasterWorker.h"

#include <algorithm>

namespace engine {

// Runs posted jobs on one thread started by the first of them; a key moves from the queue to
// `running` and then to `done`, where Take or Wait picks up its result. This state sits in
// `Shared` under one mutex, and one condition variable wakes both the thread and those waiting for
// it. The thread holds its own reference to `Shared`, so it can outlive the worker. Where threads
// are unsupported, Post drops the job and no result ever appears.
bool RasterWorker::Supported() {
#if defined(ENGINE_WEB)
    // The browser build runs on the page's one thread.
    return false;
#else
    return true;
#endif
}

// Must run before the Result is destroyed: the surface may use the memory in `pixels`, which goes
// with the Result.
void RasterWorker::Free(Result& result) {
    if (result.raster.surface) SDL_FreeSurface(result.raster.surface);
    result.raster.surface = nullptr;
}

RasterWorker::~RasterWorker() {
    bool running = false;
    {
        std::lock_guard lock(_shared->mutex);
        _shared->closed = true;
        _shared->queue.clear();
        for (auto& [key, result] : _shared->done) Free(result);
        _shared->done.clear();
        _shared->doneOrder.clear();
        // Read under the same lock that sets `closed`: a thread with no job can then only see
        // `closed` and return, so joining it is quick.
        running = !_shared->running.empty();
    }
    _shared->changed.notify_all();
    if (!_thread.joinable()) return;
    if (running)
        _thread.detach();  // it frees its raster and ends once its job is done
    else
        _thread.join();
}

void RasterWorker::Work(std::shared_ptr<Shared> shared) {
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->changed.wait(lock, [&] { return shared->closed || !shared->queue.empty(); });
        if (shared->closed) return;
        std::string key = std::move(shared->queue.front().key);
        Job job = std::move(shared->queue.front().job);
        shared->queue.pop_front();
        // Set before unlocking, so that Post and Has find the key while it is in neither the queue
        // nor `done`.
        shared->running = key;
        lock.unlock();
        Result result = job();
        // Destroys what the job captured while the mutex is still free.
        job = nullptr;
        lock.lock();
        shared->running.clear();
        if (shared->closed) {
            Free(result);
            return;
        }
        shared->done[key] = std::move(result);
        shared->doneOrder.push_back(key);
        // With kMaxWaiting at 8, a ninth result frees the one at the front.
        while (shared->doneOrder.size() > kMaxWaiting) {
            auto oldest = shared->done.find(shared->doneOrder.front());
            if (oldest != shared->done.end()) {
                Free(oldest->second);
                shared->done.erase(oldest);
            }
            shared->doneOrder.pop_front();
        }
        shared->changed.notify_all();
    }
}

void RasterWorker::Post(const std::string& key, Job job, const std::string& group) {
    if (!Supported()) return;
    {
        std::lock_guard lock(_shared->mutex);
        auto& queue = _shared->queue;
        if (_shared->running == key || _shared->done.count(key) ||
            std::any_of(queue.begin(), queue.end(), [&](const auto& q) { return q.key == key; }))
            return;
        // The running job has left the queue and is not counted. With two of a group queued as A
        // and B, posting C erases A and leaves B, C.
        if (!group.empty() &&
            static_cast<size_t>(std::count_if(queue.begin(), queue.end(), [&](const auto& q) {
                return q.group == group;
            })) >= kMaxQueuedInGroup)
            queue.erase(
                std::find_if(queue.begin(), queue.end(), [&](const auto& q) { return q.group == group; }));
        queue.push_back({key, group, std::move(job)});
    }
    if (!_thread.joinable()) _thread = std::thread(&RasterWorker::Work, _shared);
    // Wakes all, since Wait and Finish sleep on the same condition variable and a single wake
    // could reach one of them instead of the worker.
    _shared->changed.notify_all();
}

bool RasterWorker::Has(const std::string& key) const {
    std::lock_guard lock(_shared->mutex);
    return _shared->running == key || _shared->done.count(key) ||
           std::any_of(_shared->queue.begin(), _shared->queue.end(),
                       [&](const auto& q) { return q.key == key; });
}

bool RasterWorker::Busy() const {
    std::lock_guard lock(_shared->mutex);
    return !_shared->running.empty() || !_shared->queue.empty();
}

std::optional<RasterWorker::Result> RasterWorker::Take(const std::string& key) {
    std::lock_guard lock(_shared->mutex);
    auto it = _shared->done.find(key);
    if (it == _shared->done.end()) return std::nullopt;
    Result result = std::move(it->second);
    _shared->done.erase(it);
    // A key left behind would count towards kMaxWaiting and could later evict a newer result of
    // the same key.
    std::erase(_shared->doneOrder, key);
    return result;
}

std::optional<RasterWorker::Result> RasterWorker::Wait(const std::string& key) {
    std::unique_lock lock(_shared->mutex);
    auto queued = std::find_if(_shared->queue.begin(), _shared->queue.end(),
                               [&](const auto& q) { return q.key == key; });
    if (queued != _shared->queue.end()) {
        // Not started: quicker made here than waited for behind other jobs.
        Job job = std::move(queued->job);
        _shared->queue.erase(queued);
        // The job runs unlocked so that the worker can go on; meanwhile Has answers false for this
        // key.
        lock.unlock();
        return job();
    }
    // Until it is done (or, done long ago, was dropped meanwhile).
    _shared->changed.wait(lock, [&] { return _shared->running != key || _shared->done.count(key) > 0; });
    if (!_shared->done.count(key)) return std::nullopt;
    Result result = std::move(_shared->done[key]);
    _shared->done.erase(key);
    std::erase(_shared->doneOrder, key);
    return result;
}

// Results stay in `done` for Take, within kMaxWaiting.
void RasterWorker::Finish() {
    std::unique_lock lock(_shared->mutex);
    _shared->changed.wait(lock, [&] { return _shared->queue.empty() && _shared->running.empty(); });
}

}  // namespace engine
