// The render worker: one thread that runs the device's drawing jobs one at
// a time, so that the main thread can go on with the next tick while a
// frame is replayed and shown. The SDL renderer is not thread-safe, so the
// device keeps a strict rule around it: a job has the renderer to itself
// while it runs, and the main thread waits for it (Wait) before it touches
// the renderer again. Used with SDL's software renderer only; an OpenGL
// context belongs to the thread that made it. Engine internals.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace engine::detail {

/// Time the main thread spent blocked in Wait, and the jobs run.
struct RenderWorkerStats {
    long jobs = 0;       ///< jobs run on the worker
    long waits = 0;      ///< Wait calls that found the worker busy
    double seconds = 0;  ///< wall time blocked in those calls
    double longest = 0;  ///< the longest of them, seconds
};

/// A thread that runs one job at a time (main thread posts and waits).
class RenderWorker {
public:
    RenderWorker();
    /// Waits for the job in flight, then ends the thread.
    ~RenderWorker();
    RenderWorker(const RenderWorker&) = delete;
    RenderWorker& operator=(const RenderWorker&) = delete;

    /// Runs the job on the worker; waits for the previous one first.
    void Post(std::function<void()> job);
    /// Blocks until no job is in flight (at once when none is). What the
    /// job did happens before Wait returns.
    void Wait();
    /// True while a job is in flight.
    bool busy() const { return _busy.load(std::memory_order_acquire); }
    /// Counters so far (main thread).
    const RenderWorkerStats& stats() const { return _stats; }
    /// Makes every job start this many seconds late (tests keep a frame in
    /// flight with it to show that the main thread waits for it).
    void SetStartDelay(double seconds);

private:
    void Loop();
    std::mutex _mutex;
    std::condition_variable _wake;  // a job was posted, or the thread should end
    std::condition_variable _done;  // the job in flight finished
    std::function<void()> _job;
    std::atomic<bool> _busy{false};
    bool _stop = false;
    double _delay = 0;  // guarded by _mutex
    RenderWorkerStats _stats;
    std::thread _thread;
};

}  // namespace engine::detail
