/*
 * Measures what a run of the frame loop costs in CPU time and turns the readings into printable
 * text. Each call of FrameDone reads the CPU clocks, stores the difference from the previous call
 * and appends a running sample to a bounded history. Report changes none of that state: it sorts
 * copies of the per-frame times for its percentiles, subtracts samples for the CPU share, and asks
 * the system for peak memory and the process's start time. The steady clock is shared with callers
 * through SteadyClockSeconds, so that the times they pass to Report can be compared with those
 * taken here.
 */
#include "engine/platform/RunStatistics.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace engine {

namespace {
double ClockSeconds(clockid_t id) {
    timespec ts{};
    clock_gettime(id, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Seconds since the process started, on the boot-time clock (-1 when unknown).
double ProcessStartBoot() {
    std::ifstream in("/proc/self/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = all.rfind(')');  // the command name may hold spaces
    if (close == std::string::npos) return -1;
    // Skips the parenthesis and the space after it, so the first field read is the state.
    std::istringstream rest(all.substr(close + 2));
    std::string field;
    // Fields after the name start at 3 (state); starttime is field 22.
    for (int i = 3; i < 22 && rest >> field; ++i) {
    }
    // The loop has consumed fields 3 to 21, which leaves the stream at starttime, counted in clock
    // ticks since boot.
    unsigned long long ticks = 0;
    if (!(rest >> ticks)) return -1;
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Sorts a copy, as the window must stay in frame order for FrameDone to drop its oldest value. The
// index is rounded down: for four values the median is index 2, the upper of the middle two. The
// cap keeps p = 1 inside the vector.
double Percentile(const std::deque<float>& window, double p) {
    std::vector<float> v(window.begin(), window.end());
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    return v[i];
}
}  // namespace

double SteadyClockSeconds() {
    return ClockSeconds(CLOCK_MONOTONIC);
}

// The first frame is measured from here. The thread clock is that of the calling thread, so
// FrameDone has to run on the thread that constructs this object.
RunStatistics::RunStatistics()
    : _lastThread(ClockSeconds(CLOCK_THREAD_CPUTIME_ID)),
      _lastProcess(ClockSeconds(CLOCK_PROCESS_CPUTIME_ID)) {}

void RunStatistics::FrameDone(long shown) {
    const double thread = ClockSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double process = ClockSeconds(CLOCK_PROCESS_CPUTIME_ID);
    ++_frames;
    _threadPerFrame.push_back(static_cast<float>(thread - _lastThread));
    _processPerFrame.push_back(static_cast<float>(process - _lastProcess));
    // Both deques grow and shrink together, so one size check serves for the two.
    if (_threadPerFrame.size() > FrameWindow) {
        _threadPerFrame.pop_front();
        _processPerFrame.pop_front();
    }
    // Holds the running CPU total, not the frame's share, so any two samples give the CPU between
    // them by subtraction.
    _samples.push_back({SteadyClockSeconds(), process, shown});
    // The share is over the last ten seconds: older samples but the one
    // that starts them are let go.
    // A loop faster than FrameWindow frames in ten seconds (a headless run)
    // keeps FrameWindow samples; the report says the span they cover.
    while (_samples.size() > 2 &&
           (_samples.back().wall - _samples[1].wall >= 10.0 || _samples.size() > FrameWindow))
        _samples.pop_front();
    // Uses the readings from the top of the call, so the CPU spent on this bookkeeping counts
    // towards the next frame.
    _lastThread = thread;
    _lastProcess = process;
}

std::string RunStatistics::Report(long drawn, long skipped, double firstFrame,
                                  double windowShown) const {
    char buf[512];
    std::string out;
    std::snprintf(buf, sizeof buf, "stats: frames %ld, drawn %ld, skipped %ld\n", _frames, drawn,
                  skipped);
    out += buf;
    std::snprintf(buf, sizeof buf,
                  "stats: main-thread CPU per frame: median %.3f ms, 99th percentile %.3f ms\n",
                  Percentile(_threadPerFrame, 0.5) * 1e3, Percentile(_threadPerFrame, 0.99) * 1e3);
    out += buf;
    std::snprintf(
        buf, sizeof buf, "stats: process CPU per frame: median %.3f ms, 99th percentile %.3f ms\n",
        Percentile(_processPerFrame, 0.5) * 1e3, Percentile(_processPerFrame, 0.99) * 1e3);
    out += buf;
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    // Linux gives ru_maxrss in KiB, hence the division by 1024 for MiB.
    std::snprintf(buf, sizeof buf, "stats: peak resident memory %.1f MiB\n",
                  static_cast<double>(ru.ru_maxrss) / 1024.0);
    out += buf;
    const double start = ProcessStartBoot();
    // The boot-time clock and the steady clock differ by the time suspended; none here.
    const double offset = ClockSeconds(CLOCK_BOOTTIME) - SteadyClockSeconds();
    if (windowShown >= 0 && start >= 0) {
        // The offset moves the caller's steady-clock time onto the boot-time clock, on which the
        // process start is known.
        std::snprintf(buf, sizeof buf, "stats: window shown %.3f s after process start\n",
                      windowShown + offset - start);
        out += buf;
    }
    if (firstFrame >= 0 && start >= 0) {
        std::snprintf(buf, sizeof buf, "stats: first frame %.3f s after process start\n",
                      firstFrame + offset - start);
    } else {
        std::snprintf(buf, sizeof buf, "stats: first frame: none drawn\n");
    }
    out += buf;
    if (_samples.size() >= 2) {
        const Sample& last = _samples.back();
        size_t i = 0;
        while (i + 1 < _samples.size() && last.wall - _samples[i + 1].wall >= 10.0) ++i;
        const Sample& from = _samples[i];
        // The span can pass ten seconds: with samples at 4, 12 and 15 s it runs from 4 and is 11
        // s.
        const double wall = last.wall - from.wall;
        std::snprintf(buf, sizeof buf, "stats: process CPU share over the last %.1f s: %.2f %%\n",
                      wall, wall > 0 ? 100.0 * (last.process - from.process) / wall : 0.0);
        out += buf;
        if (last.shown > from.shown) {
            // CPU from each shown frame to the next, over the same seconds.
            std::deque<float> perShown;
            // CPU of frames that showed nothing is carried to the next shown one: totals of 1.000,
            // 1.002 and 1.010 s with shown counts 5, 5 and 6 give one value, 0.010 s. CPU after
            // the last shown frame is left out.
            double at = from.process;
            for (size_t k = i + 1; k < _samples.size(); ++k)
                if (_samples[k].shown > _samples[k - 1].shown) {
                    perShown.push_back(static_cast<float>(_samples[k].process - at));
                    at = _samples[k].process;
                }
            std::snprintf(buf, sizeof buf,
                          "stats: frames shown a second over the last %.1f s: %.1f; process CPU "
                          "per shown frame: median %.3f ms, 99th percentile %.3f ms\n",
                          wall,
                          wall > 0 ? static_cast<double>(last.shown - from.shown) / wall : 0.0,
                          Percentile(perShown, 0.5) * 1e3, Percentile(perShown, 0.99) * 1e3);
            out += buf;
        }
    }
    return out;
}

}  // namespace engine
