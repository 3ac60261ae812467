// Clips decoded ahead on the background thread: a play that comes early gets
// the same samples, the result joins the cache (and its budget) on the main
// thread, and a clip dropped or unloaded mid-decode is safe.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioModule.h"
#include "harness/Harness.h"
#include "harness/Wav.h"

using namespace engine;
using testing_harness::MakeWav;
using testing_harness::Tone;

namespace {

class AudioDecodeAheadTest : public testing_harness::HarnessTest {
protected:
    void TearDown() override {
        AudioClip::SetCacheBudget(AudioClip::DefaultCacheBudget);
        HarnessTest::TearDown();
    }
    AudioModule& OpenDevice(bool device = true) {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        auto module = std::make_unique<AudioModule>(device);
        AudioModule* raw = module.get();
        Engine::AddModule(std::move(module));
        return *raw;
    }
    // Runs frames until the predicate holds, waiting in real time between
    // them (the background thread runs on the wall clock, not game time).
    bool StepUntil(const std::function<bool()>& predicate) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!predicate()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Step();
        }
        return true;
    }
    // A mono 8 kHz tone of `seconds` at `hz` as WAV bytes in a clip.
    static std::shared_ptr<AudioClip> Wav(double seconds, float hz, const std::string& name) {
        const int frames = static_cast<int>(seconds * 8000);
        return AudioClip::LoadFromMemory(MakeWav(Tone(frames, 1, 8000, hz), 1, 8000), name);
    }
};

TEST_F(AudioDecodeAheadTest, APlayRightAfterStartingGetsTheClipsOwnSamples) {
    ASSERT_TRUE(OpenDevice().deviceOpen());
    // Many clips at once: the first ones are taken from the worker (waited
    // for or finished), the last ones before it reaches them (decoded here).
    struct Case {
        double seconds;
        float hz;
    };
    const std::vector<Case> cases = {{2.0, 220}, {1.0, 330}, {0.5, 440}, {0.25, 550},
                                     {3.0, 660}, {0.1, 770}, {1.5, 880}, {0.75, 990}};
    std::vector<std::shared_ptr<AudioClip>> ahead, reference;
    for (size_t i = 0; i < cases.size(); ++i) {
        ahead.push_back(Wav(cases[i].seconds, cases[i].hz, "ahead" + std::to_string(i)));
        reference.push_back(Wav(cases[i].seconds, cases[i].hz, "ref" + std::to_string(i)));
    }
    for (auto& clip : ahead) {
        clip->DecodeAhead();
        EXPECT_TRUE(clip->decodingAhead());
        EXPECT_FALSE(clip->isDecoded()) << "nothing is decoded on the main thread";
    }
    for (size_t i = ahead.size(); i-- > 0;) {
        SCOPED_TRACE(ahead[i]->name());
        auto samples = ahead[i]->Pcm();
        ASSERT_NE(samples, nullptr);
        EXPECT_FALSE(ahead[i]->decodingAhead());
        EXPECT_EQ(*samples, *reference[i]->Pcm());
        EXPECT_EQ(ahead[i]->samples(), reference[i]->samples());
    }
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(AudioDecodeAheadTest, FinishedDecodesJoinTheCacheWithinItsBudget) {
    ASSERT_TRUE(OpenDevice().deviceOpen());
    // One second at 8 kHz mono is 16000 bytes; the budget fits two clips.
    AudioClip::SetCacheBudget(2 * 16000 + 100);
    auto a = Wav(1, 440, "a"), b = Wav(1, 440, "b"), c = Wav(1, 440, "c");
    for (auto* clip : {&a, &b, &c}) (*clip)->DecodeAhead();
    ASSERT_TRUE(StepUntil([&] {
        return !a->decodingAhead() && !b->decodingAhead() && !c->decodingAhead();
    })) << "finished decodes are handed over at the end of a frame";
    EXPECT_LE(AudioClip::cachedBytes(), AudioClip::cacheBudget());
    EXPECT_TRUE(c->isDecoded()) << "the last one handed over is the most recent use";
    EXPECT_EQ(a->Pcm()->size(), 8000u) << "a dropped clip decodes again when played";
}

TEST_F(AudioDecodeAheadTest, DroppingOrUnloadingAClipMidDecodeIsSafe) {
    ASSERT_TRUE(OpenDevice().deviceOpen());
    // A long clip keeps the worker busy while the others wait in its queue.
    auto busy = Wav(10, 440, "busy");
    busy->DecodeAhead();
    auto unloaded = Wav(1, 440, "unloaded");
    unloaded->DecodeAhead();
    unloaded->UnloadAudioData();
    EXPECT_FALSE(unloaded->decodingAhead()) << "unloading gives the decode up";
    EXPECT_FALSE(unloaded->isDecoded());
    for (int i = 0; i < 4; ++i) Wav(1, 440, "dropped")->DecodeAhead();  // freed at once
    busy.reset();  // freed while the worker decodes it
    // Once a later clip's decode is handed over, the worker is past the dropped ones.
    auto after = Wav(0.1, 440, "after");
    after->DecodeAhead();
    ASSERT_TRUE(StepUntil([&] { return !after->decodingAhead(); }));
    after.reset();
    EXPECT_EQ(AudioClip::cachedBytes(), 0u) << "nothing of the dropped clips joins the cache";
    ASSERT_NE(unloaded->Pcm(), nullptr) << "an unloaded clip decodes again when played";
    EXPECT_EQ(unloaded->Pcm()->size(), 8000u);
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(AudioDecodeAheadTest, AFileGoneBeforeItsDecodeIsSaidOnceOnTheMainThread) {
    ASSERT_TRUE(OpenDevice().deviceOpen());
    const auto path = std::filesystem::temp_directory_path() /
                      ("decode_ahead_" + std::to_string(::getpid()) + ".wav");
    testing_harness::WriteWav(path.string(), Tone(8000, 1, 8000), 1, 8000);
    auto clip = AudioClip::LoadFromFile(path.string());
    ASSERT_NE(clip, nullptr);
    std::filesystem::remove(path);
    clip->DecodeAhead();
    EXPECT_EQ(clip->Pcm(), nullptr);
    EXPECT_EQ(log().Count(LogLevel::Error, "cannot decode 'decode_ahead_"), 1);
    clip->DecodeAhead();
    EXPECT_FALSE(clip->decodingAhead()) << "a clip that failed is not tried again";
    EXPECT_EQ(clip->Pcm(), nullptr);
    EXPECT_EQ(log().Count(LogLevel::Error), 1);
}

TEST_F(AudioDecodeAheadTest, WithoutADeviceItOnlyCountsTheSamples) {
    ASSERT_FALSE(OpenDevice(false).deviceOpen());
    auto clip = Wav(0.5, 440, "silent");
    clip->DecodeAhead();
    EXPECT_FALSE(clip->decodingAhead());
    EXPECT_FALSE(clip->isDecoded()) << "nothing plays them, so none are kept";
    EXPECT_EQ(clip->samples(), 4000);
    EXPECT_EQ(AudioClip::cachedBytes(), 0u);
}

}  // namespace
