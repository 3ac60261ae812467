// The headless test harness: boots the engine on the virtual clock with a
// fresh temporary data folder, runs frames and captures the log and the
// links the game opens.
//
//     TEST_F(HarnessTest, Something) {
//         auto& go = engine::GameObject::Create("Thing");
//         RunFor(0.5f);
//         EXPECT_TRUE(RunUntil([&] { return done; }, 2.0f));
//     }
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"

namespace testing_harness {

/// Owns one booted engine. Tests usually use the HarnessTest fixture instead.
class Harness {
public:
    /// Frame length of the virtual clock, seconds.
    static constexpr float FrameSeconds = 1.0f / 60.0f;

    Harness();
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    /// Runs one frame.
    void Step();
    /// Runs frames until `seconds` of game time have passed.
    void RunFor(float seconds);
    /// Runs frames until the predicate holds or timeoutSeconds pass; true when it held.
    bool RunUntil(const std::function<bool()>& predicate, float timeoutSeconds);
    /// Runs frames.
    void RunFrames(int frames);

    /// The temporary persistent-data folder of this run (removed afterwards).
    const std::string& dataDir() const { return _dataDir; }
    /// Log entries captured since the harness booted.
    engine::LogCapture& log() { return *_log; }
    /// Links opened through the engine since boot (nothing really opens).
    const std::vector<std::string>& openedUrls() const { return _urls; }

private:
    std::string _dataDir;
    std::unique_ptr<engine::LogCapture> _log;
    std::vector<std::string> _urls;
};

/// A fixture with a fresh engine per test.
class HarnessTest : public ::testing::Test {
protected:
    void SetUp() override { _h = std::make_unique<Harness>(); }
    void TearDown() override { _h.reset(); }

    Harness& harness() { return *_h; }
    void Step() { _h->Step(); }
    void RunFor(float seconds) { _h->RunFor(seconds); }
    bool RunUntil(const std::function<bool()>& p, float timeout) {
        return _h->RunUntil(p, timeout);
    }
    void RunFrames(int n) { _h->RunFrames(n); }
    engine::LogCapture& log() { return _h->log(); }

private:
    std::unique_ptr<Harness> _h;
};

}  // namespace testing_harness
