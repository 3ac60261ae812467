// Figures of a run of the frame loop, for --stats: frames drawn and
// skipped, CPU time per frame of the main thread and of the whole process
// (median and 99th percentile), peak resident memory, time from process
// start to the window shown and to the first frame, and the process's CPU
// share and the frames shown a second over the last ten seconds of the run,
// with the process CPU per shown frame (what a frame on screen costs: the
// CPU from one shown frame to the next) over those seconds.
#pragma once

#include <string>
#include <vector>

namespace engine {

/// Collects per-frame CPU times; the frame loop calls FrameDone once a frame.
class RunStatistics {
public:
    RunStatistics();
    /// Ends the current frame's measurement and starts the next; `shown`:
    /// frames shown in the window so far.
    void FrameDone(long shown = 0);
    /// The figures as text lines (framesDrawn/Skipped, the first-frame and
    /// window-shown times come from the caller: seconds since the
    /// steady-clock origin, < 0 for none).
    std::string Report(long framesDrawn, long framesSkipped, double firstFrameSteady,
                       double windowShownSteady = -1) const;

private:
    struct Sample {
        double wall;     // steady clock, seconds
        double process;  // process CPU, seconds
        long shown;      // frames shown so far
    };
    double _lastThread = 0, _lastProcess = 0;
    std::vector<float> _threadPerFrame, _processPerFrame;  // seconds
    std::vector<Sample> _samples;  // one per frame, for the share of the last 10 s
};

/// The steady clock the statistics use, seconds.
double SteadyClockSeconds();

}  // namespace engine
