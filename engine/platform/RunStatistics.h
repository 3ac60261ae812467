// Figures of a run of the frame loop, for --stats: frames drawn and
// skipped, CPU time per frame of the main thread and of the whole process
// (median and 99th percentile), peak resident memory, time from process
// start to the window shown and to the first frame, and the process's CPU
// share and the frames shown a second over the last ten seconds of the run,
// with the process CPU per shown frame (what a frame on screen costs: the
// CPU from one shown frame to the next) over those seconds. The per-frame times are kept
// for the last FrameWindow frames only (the percentiles are of those), and
// the CPU-share samples for the last ten seconds (at most FrameWindow of
// them), so a long run's
// statistics take a bounded, small amount of memory.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace engine {

/// Collects per-frame CPU times; the frame loop calls FrameDone once a frame.
class RunStatistics {
public:
    RunStatistics();
    /// Frames whose CPU times are kept (about ten minutes at 60 frames a second).
    static constexpr std::size_t FrameWindow = 36000;

    /// Ends the current frame's measurement and starts the next; `shown`:
    /// frames shown in the window so far.
    void FrameDone(long shown = 0);
    /// Frames measured so far.
    long frames() const { return _frames; }
    /// Values held now (per-frame times and CPU-share samples): bounded.
    std::size_t keptValues() const {
        return _threadPerFrame.size() + _processPerFrame.size() + _samples.size();
    }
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
    long _frames = 0;
    std::deque<float> _threadPerFrame, _processPerFrame;  // seconds, the last FrameWindow frames
    std::deque<Sample> _samples;  // one per frame of the last 10 s (and one before them)
};

/// The steady clock the statistics use, seconds.
double SteadyClockSeconds();

}  // namespace engine
