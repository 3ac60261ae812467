#include "engine/render/detail/RenderWorker.h"

#include <algorithm>
#include <chrono>

#include "engine/platform/RunStatistics.h"

namespace engine::detail {

#ifdef __EMSCRIPTEN__
// A page has no threads: each job runs at once on the main thread, and the
// worker is never busy.
RenderWorker::RenderWorker() = default;

RenderWorker::~RenderWorker() = default;

void RenderWorker::Post(std::function<void()> job) {
    ++_stats.jobs;
    job();
}

void RenderWorker::Wait() {}

void RenderWorker::SetStartDelay(double seconds) {
    _delay = seconds;
}

void RenderWorker::Loop() {}
#else
RenderWorker::RenderWorker() : _thread([this] { Loop(); }) {}

RenderWorker::~RenderWorker() {
    Wait();
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_one();
    _thread.join();
}

void RenderWorker::Post(std::function<void()> job) {
    Wait();
    {
        std::lock_guard lock(_mutex);
        _job = std::move(job);
        _busy.store(true, std::memory_order_release);
        ++_stats.jobs;
    }
    _wake.notify_one();
}

void RenderWorker::Wait() {
    if (!busy()) return;
    const double from = SteadyClockSeconds();
    {
        std::unique_lock lock(_mutex);
        _done.wait(lock, [this] { return !_busy.load(std::memory_order_relaxed); });
    }
    const double waited = SteadyClockSeconds() - from;
    ++_stats.waits;
    _stats.seconds += waited;
    _stats.longest = std::max(_stats.longest, waited);
}

void RenderWorker::SetStartDelay(double seconds) {
    std::lock_guard lock(_mutex);
    _delay = seconds;
}

void RenderWorker::Loop() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || _job; });
        if (!_job) return;  // asked to stop with nothing left to run
        std::function<void()> job = std::move(_job);
        _job = nullptr;
        const double delay = _delay;
        lock.unlock();
        if (delay > 0) std::this_thread::sleep_for(std::chrono::duration<double>(delay));
        job();
        job = nullptr;  // what the job holds goes before the main thread is told
        lock.lock();
        _busy.store(false, std::memory_order_release);
        _done.notify_all();
    }
}

#endif  // __EMSCRIPTEN__

}  // namespace engine::detail
