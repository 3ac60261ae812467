// The --stats figures of a long run take bounded memory: the per-frame
// times of the last FrameWindow frames, the CPU-share samples of the last
// ten seconds; the frame count is of the whole run.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/RunStatistics.h"

namespace {

TEST(RunStatisticsTest, ALongRunKeepsABoundedWindowAndCountsEveryFrame) {
    engine::RunStatistics stats;
    const long frames = 3 * static_cast<long>(engine::RunStatistics::FrameWindow);
    for (long i = 0; i < frames; ++i) stats.FrameDone();
    EXPECT_EQ(stats.frames(), frames);
    // Two per-frame times per kept frame, and as many CPU-share samples at most.
    EXPECT_LE(stats.keptValues(), 3 * engine::RunStatistics::FrameWindow);
    const std::string report = stats.Report(frames, 0, -1);
    EXPECT_NE(report.find("stats: frames " + std::to_string(frames) + ","), std::string::npos)
        << report;
    EXPECT_NE(report.find("median"), std::string::npos);
}

}  // namespace
