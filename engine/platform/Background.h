// Work handed to the background. On the desktop each job runs on a thread
// of its own; a web page has no threads (a plain static server cannot give
// the shared memory they need), so there the job runs at once on the calling
// thread and its future is ready when this returns. Callers write the same
// code for both.
//
//     std::future<int> sum = engine::RunInBackground([] { return Add(1, 2); });
//     unsigned helpers = engine::BackgroundThreads();   // 0 on the web
#pragma once

#include <future>
#include <thread>
#include <type_traits>
#include <utility>

namespace engine {

/// Runs `job` in the background (at once where there are no threads).
template <class Job>
std::future<std::invoke_result_t<std::decay_t<Job>>> RunInBackground(Job&& job) {
#ifdef __EMSCRIPTEN__
    std::packaged_task<std::invoke_result_t<std::decay_t<Job>>()> task(std::forward<Job>(job));
    auto result = task.get_future();
    task();
    return result;
#else
    return std::async(std::launch::async, std::forward<Job>(job));
#endif
}

/// How many threads may work beside the calling one on a job split into
/// parts: the machine's cores less one (0 where there are no threads).
inline unsigned BackgroundThreads() {
#ifdef __EMSCRIPTEN__
    return 0;
#else
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 1 ? cores - 1 : 0;
#endif
}

}  // namespace engine
