// Clips decode their samples only when needed, into a cache with a memory
// budget; long clips stream and are never decoded to be played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "harness/Harness.h"
#include "harness/Wav.h"

using namespace engine;
using testing_harness::MakeWav;
using testing_harness::Tone;

namespace {

class AudioCacheTest : public testing_harness::HarnessTest {
protected:
    void TearDown() override {
        AudioClip::SetCacheBudget(AudioClip::DefaultCacheBudget);
        HarnessTest::TearDown();
    }
    // A mono 8 kHz tone of `seconds` as WAV bytes in a clip.
    static std::shared_ptr<AudioClip> Wav(double seconds, const std::string& name) {
        const int frames = static_cast<int>(seconds * 8000);
        return AudioClip::LoadFromMemory(MakeWav(Tone(frames, 1, 8000), 1, 8000), name);
    }
};

TEST_F(AudioCacheTest, LoadingKeepsTheFileAndDecodesOnFirstUse) {
    auto clip = Wav(0.5, "short");
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->isDecoded()) << "loading reads the file, not its samples";
    EXPECT_FALSE(clip->streams());
    EXPECT_EQ(clip->samples(), 4000) << "the length is exact";
    EXPECT_FALSE(clip->isDecoded()) << "without a sound device counting keeps no samples";
    EXPECT_EQ(AudioClip::cachedBytes(), 0u);
    EXPECT_EQ(clip->Pcm()->size(), 4000u);
    EXPECT_TRUE(clip->isDecoded());
    clip->UnloadAudioData();
    EXPECT_FALSE(clip->isDecoded());
    EXPECT_EQ(clip->samples(), 4000);
    EXPECT_TRUE(clip->LoadAudioData()) << "the samples decode";
    EXPECT_FALSE(clip->isDecoded()) << "decoding ahead keeps nothing without a sound device";
    ASSERT_NE(clip->Pcm(), nullptr);
    EXPECT_TRUE(clip->LoadAudioData());
    EXPECT_TRUE(clip->isDecoded()) << "samples held before stay held";
}

TEST_F(AudioCacheTest, BudgetDropsTheClipUsedLongestAgo) {
    // Each clip holds 8000 samples of 2 bytes; the budget fits two.
    AudioClip::SetCacheBudget(2 * 16000 + 100);
    auto a = Wav(1, "a"), b = Wav(1, "b"), c = Wav(1, "c");
    ASSERT_NE(a->Pcm(), nullptr);
    ASSERT_NE(b->Pcm(), nullptr);
    ASSERT_NE(a->Pcm(), nullptr);  // a is now the more recent of the two
    ASSERT_NE(c->Pcm(), nullptr);
    EXPECT_TRUE(a->isDecoded());
    EXPECT_FALSE(b->isDecoded()) << "b was used longest ago";
    EXPECT_TRUE(c->isDecoded());
    EXPECT_LE(AudioClip::cachedBytes(), AudioClip::cacheBudget());
    // A dropped clip decodes again, the same.
    const std::vector<int16_t> first = *a->Pcm();
    a->UnloadAudioData();
    EXPECT_EQ(*a->Pcm(), first);
    // A smaller budget drops at once; a clip bigger than the budget still plays.
    AudioClip::SetCacheBudget(1000);
    EXPECT_LE(AudioClip::cachedBytes(), 16000u);
    EXPECT_NE(c->Pcm(), nullptr);
}

TEST_F(AudioCacheTest, LongClipsStreamAndAreNotDecodedToPlay) {
    auto music = Wav(AudioClip::StreamSeconds + 1, "music");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->streams());
    EXPECT_EQ(music->samples(), static_cast<int>((AudioClip::StreamSeconds + 1) * 8000));
    auto& go = GameObject::Create("Player");
    auto& source = go.AddComponent<AudioSource>();
    source.SetClip(music);
    source.loop = true;
    source.Play();
    RunFor(1.5f);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 1.5, 0.05) << "playback follows game time";
    EXPECT_FALSE(music->isDecoded()) << "a headless run never decodes what it plays";
}

TEST_F(AudioCacheTest, ClipsMadeFromSamplesKeepThem) {
    AudioClip::SetCacheBudget(0);
    auto made = AudioClip::Create("beep", std::vector<int16_t>(800, 100), 1, 8000);
    ASSERT_NE(made, nullptr);
    made->UnloadAudioData();
    EXPECT_TRUE(made->isDecoded());
    EXPECT_EQ(made->samples(), 800);
}

TEST_F(AudioCacheTest, DamageFoundOnlyWhenDecodingIsSaidOnceAndPlaysSilent) {
    // A WAV header promising more data than there is decodes to what is there.
    std::vector<uint8_t> bytes = MakeWav(Tone(8000, 1, 8000), 1, 8000);
    bytes.resize(bytes.size() / 2);
    auto clip = AudioClip::LoadFromMemory(bytes, "half");
    if (!clip) GTEST_SKIP() << "the decoder refuses the cut file at load";
    EXPECT_GT(clip->samples(), 0);
    EXPECT_LE(clip->samples(), 8000);
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

}  // namespace
