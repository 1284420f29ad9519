// The raster worker on its own: jobs run once each, in order, and their
// results are handed over once; a job not started yet is run by whoever waits
// for it; closing does not wait for the job on the worker; results never
// taken are dropped beyond the bound. Jobs here hold on gates the test opens,
// so nothing depends on how fast the worker is.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/RasterWorker.h"

using namespace engine;

namespace {

class RasterWorkerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!RasterWorker::Supported()) GTEST_SKIP() << "this build has no threads";
    }
    // A job that notes its key, then waits for `gate` when given one.
    RasterWorker::Job Job(const std::string& key, std::shared_future<void> gate = {}) {
        return [this, key, gate] {
            {
                std::lock_guard lock(mutex);
                ran.push_back(key);
                threads.push_back(std::this_thread::get_id());
            }
            if (gate.valid()) gate.wait();
            return RasterWorker::Result{
                {SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888)}, {}};
        };
    }
    std::mutex mutex;
    std::vector<std::string> ran;
    std::vector<std::thread::id> threads;
};

void Free(std::optional<RasterWorker::Result>& r) {
    if (r && r->raster.surface) SDL_FreeSurface(r->raster.surface);
}

TEST_F(RasterWorkerTest, JobsRunOnceInOrderAndTheirResultsAreHandedOverOnce) {
    RasterWorker worker;
    std::promise<void> open;
    worker.Post("a", Job("a", open.get_future().share()));
    worker.Post("b", Job("b"));
    worker.Post("b", Job("b"));  // already queued
    EXPECT_TRUE(worker.Has("a") && worker.Has("b"));
    EXPECT_FALSE(worker.Has("c"));
    auto early = worker.Take("b");
    EXPECT_FALSE(early.has_value());  // behind a job that cannot end yet
    open.set_value();
    worker.Finish();
    auto b = worker.Take("b"), a = worker.Take("a"), again = worker.Take("a");
    EXPECT_TRUE(a && a->raster.surface && b && b->raster.surface);
    EXPECT_FALSE(again.has_value());
    EXPECT_FALSE(worker.Has("a") || worker.Has("b"));
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_NE(threads[0], std::this_thread::get_id());
    Free(a), Free(b);
}

TEST_F(RasterWorkerTest, AJobNotStartedIsRunByWhoeverWaitsForIt) {
    RasterWorker worker;
    std::promise<void> open;
    worker.Post("busy", Job("busy", open.get_future().share()));
    worker.Post("wanted", Job("wanted"));
    auto wanted = worker.Wait("wanted");
    ASSERT_TRUE(wanted && wanted->raster.surface);
    {
        std::lock_guard lock(mutex);
        auto at = std::find(ran.begin(), ran.end(), "wanted");
        ASSERT_NE(at, ran.end());
        EXPECT_EQ(threads[at - ran.begin()], std::this_thread::get_id());
    }
    EXPECT_FALSE(worker.Wait("never posted").has_value());
    open.set_value();
    auto busy = worker.Wait("busy");  // running: waited for
    EXPECT_TRUE(busy && busy->raster.surface);
    Free(wanted), Free(busy);
}

TEST_F(RasterWorkerTest, ClosingDoesNotWaitForTheJobOnTheWorker) {
    auto worker = std::make_unique<RasterWorker>();
    std::promise<void> open, started, ended;
    auto startedFuture = started.get_future(), endedFuture = ended.get_future();
    struct Signal {
        std::promise<void>* p = nullptr;
        ~Signal() {
            if (p) p->set_value();
        }
    };
    auto endSignal = std::make_shared<Signal>();
    endSignal->p = &ended;
    auto gate = open.get_future().share();
    worker->Post("slow", [&, gate, endSignal]() mutable {
        started.set_value();
        gate.wait();
        endSignal.reset();
        return RasterWorker::Result{{SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888)},
                                    {}};
    });
    worker->Post("queued", Job("queued"));
    endSignal.reset();
    startedFuture.wait();
    worker.reset();  // returns while "slow" still waits for its gate
    open.set_value();
    endedFuture.wait();
    std::lock_guard lock(mutex);
    EXPECT_TRUE(ran.empty());  // the queued job was dropped
}

// A window being resized: of one picture's sizes, only the latest wait.
TEST_F(RasterWorkerTest, OnlyTheLatestSizesOfAPictureWaitToStart) {
    RasterWorker worker;
    std::promise<void> open;
    worker.Post("busy", Job("busy", open.get_future().share()));
    for (int w = 100; w < 110; ++w) worker.Post("bg|" + std::to_string(w), Job(std::to_string(w)), "bg");
    worker.Post("logo", Job("logo"), "logo");
    open.set_value();
    worker.Finish();
    std::lock_guard lock(mutex);
    EXPECT_EQ(ran, (std::vector<std::string>{"busy", "108", "109", "logo"}));
    for (const char* key : {"busy", "bg|108", "bg|109", "logo"}) {
        auto r = worker.Take(key);
        EXPECT_TRUE(r.has_value()) << key;
        Free(r);
    }
}

TEST_F(RasterWorkerTest, ResultsNeverTakenAreDroppedOldestFirst) {
    RasterWorker worker;
    const int n = static_cast<int>(RasterWorker::kMaxWaiting) + 2;
    for (int i = 0; i < n; ++i) worker.Post(std::to_string(i), Job(std::to_string(i)));
    worker.Finish();
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        auto r = worker.Take(std::to_string(i));
        EXPECT_EQ(r.has_value(), i >= n - static_cast<int>(RasterWorker::kMaxWaiting));
        Free(r);
    }
}

}  // namespace
