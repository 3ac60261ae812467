// Decoding sound files into clips: exact lengths, sample formats, errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/media/AudioClip.h"
#include "harness/Harness.h"
#include "harness/Wav.h"

using namespace engine;
using testing_harness::HarnessTest;
using testing_harness::WavFormat;

namespace {

// Makes tones and damaged byte runs, loads them as clips and checks the exact length, the format,
// the decoded level and the errors logged. Good sound mostly takes one path: Tone gives float
// samples, MakeWav packs them, LoadFromFile or LoadFromMemory makes the clip, and Pcm() hands back
// interleaved 16-bit values to compare. Loading and decoding are separate steps, which lets later
// tests replace or delete the file between them. Files go through Path into the harness's data
// folder. The log gathers errors throughout a test, so it is cleared before a step that must log
// exactly one.
class AudioClipTest : public HarnessTest {
protected:
    std::string Path(const std::string& name) {
        return (std::filesystem::path(harness().dataDir()) / name).string();
    }
};

// `frames` counts samples per channel, so a case holds frames * channels values in all.
struct WavCase {
    const char* label;
    WavFormat format;
    int channels;
    int rate;
    int frames;
};

// The length in the label is frames / rate: 35280 / 44100 = 0.8 s and 11025 / 22050 = 0.5 s. The
// rates differ because the file name is built from the rate.
const WavCase WavCases[] = {
    {"s16 mono 44.1 kHz, 0.8 s", WavFormat::S16, 1, 44100, 35280},
    {"u8 stereo 22.05 kHz, 0.5 s", WavFormat::U8, 2, 22050, 11025},
    {"float stereo 48 kHz, 0.1 s", WavFormat::F32, 2, 48000, 4800},
    {"s16 stereo 8 kHz, one sample", WavFormat::S16, 2, 8000, 1},
};

// The loudest absolute sample on the 16-bit scale. The clip must be able to decode, since Pcm()
// gives null when it cannot. Samples widen to int first because the absolute value of -32768 does
// not fit in 16 bits.
int16_t Peak(const AudioClip& clip) {
    int peak = 0;
    for (int16_t s : *clip.Pcm()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return static_cast<int16_t>(peak);
}

TEST_F(AudioClipTest, WavDecodesToItsExactLengthFromFileAndMemory) {
    for (const WavCase& c : WavCases) {
        SCOPED_TRACE(c.label);
        // A tone of amplitude 0.5 at a frequency that reaches its peak within
        // the file, so that the decoded level checks the sample conversion.
        auto samples = testing_harness::Tone(c.frames, c.channels, c.rate, c.rate / 8.0f, 0.5f);
        auto bytes = testing_harness::MakeWav(samples, c.channels, c.rate, c.format);
        std::string path = Path(std::string("tone-") + std::to_string(c.rate) + ".wav");
        testing_harness::WriteBytes(path, bytes);

        auto fromFile = AudioClip::LoadFromFile(path);
        auto fromMemory = AudioClip::LoadFromMemory(bytes, "in-memory");
        // Both ways of loading must agree, so one set of checks runs on the two clips.
        for (const auto& clip : {fromFile, fromMemory}) {
            ASSERT_NE(clip, nullptr);
            EXPECT_EQ(clip->samples(), c.frames);
            EXPECT_EQ(clip->frequency(), c.rate);
            EXPECT_EQ(clip->channels(), c.channels);
            // Pcm() holds the channels interleaved: the stereo case of 11025 frames gives 22050
            // values.
            EXPECT_EQ(clip->Pcm()->size(), static_cast<size_t>(c.frames) * c.channels);
            EXPECT_DOUBLE_EQ(clip->lengthAsDouble(), static_cast<double>(c.frames) / c.rate);
            EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.frames) / c.rate);
            // At rate / 8 one cycle takes 8 frames, so the one-frame case is too short for its
            // level to mean anything.
            if (c.frames > 8) {
                // Amplitude 0.5 of 32768 is 16384. The 2 % margin, about 328, leaves room for the
                // coarse steps of 8-bit samples, which are 256 apart on this scale.
                EXPECT_NEAR(Peak(*clip), 16384, 16384 * 0.02);
            }
        }
        // A clip from a file is named after it without folder or extension; one from memory keeps
        // the name it was given.
        EXPECT_EQ(fromFile->name(), "tone-" + std::to_string(c.rate));
        EXPECT_EQ(fromMemory->name(), "in-memory");
    }
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(AudioClipTest, StereoChannelsStayApartWhenInterleaved) {
    // Left silent, right at full scale: a mix-up of planes or strides shows.
    std::vector<float> samples;
    for (int i = 0; i < 100; ++i) {
        samples.push_back(0.0f);
        // The right channel flips between both extremes, so each sign is converted at full scale.
        samples.push_back(i % 2 ? 1.0f : -1.0f);
    }
    for (WavFormat f : {WavFormat::U8, WavFormat::S16, WavFormat::F32}) {
        auto clip = AudioClip::LoadFromMemory(testing_harness::MakeWav(samples, 2, 8000, f), "lr");
        ASSERT_NE(clip, nullptr);
        for (int i = 0; i < clip->samples(); ++i) {
            // Frame i has its left value at 2 * i and its right at 2 * i + 1. The margin of 256 is
            // one 8-bit step.
            EXPECT_NEAR((*clip->Pcm())[2 * i], 0, 256) << "left, frame " << i;
            // The limit stays below 32767 because the highest 8-bit value is 127 steps above the
            // middle, and 127 * 256 = 32512.
            EXPECT_GT(std::abs((*clip->Pcm())[2 * i + 1]), 32000) << "right, frame " << i;
        }
    }
}

TEST_F(AudioClipTest, OggVorbisDecodesWithoutAnAudioDevice) {
    // The shell's `command -v` returns 0 only when it finds the program, so a machine without the
    // encoder skips the test instead of failing it.
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs the ffmpeg command (Debian package ffmpeg) to encode OGG";
    std::string wav = Path("source.wav");
    std::string ogg = Path("voice.ogg");
    testing_harness::WriteWav(wav, testing_harness::Tone(35280, 2, 44100), 2, 44100);
    // The single quotes keep a path with spaces as one argument.
    std::string cmd = "ffmpeg -hide_banner -loglevel error -y -i '" + wav +
                      "' -c:a libvorbis -q:a 3 '" + ogg + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    auto clip = AudioClip::LoadFromFile(ogg);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "voice");
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->channels(), 2);
    // Vorbis priming may trim a few milliseconds; the length is still what
    // the decoded samples say, to the sample.
    EXPECT_NEAR(clip->length(), 0.8f, 0.01f);
    // samples() counts frames, not values, so dividing by the rate alone gives seconds for stereo
    // too.
    EXPECT_DOUBLE_EQ(clip->lengthAsDouble(), static_cast<double>(clip->samples()) / 44100);
}

TEST_F(AudioClipTest, UnreadableFilesGiveNoClipAndOneErrorNamingTheFile) {
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::vector<uint8_t> noise(4096);
    for (auto& b : noise) b = static_cast<uint8_t>(rng());
    auto truncatedHeader = testing_harness::MakeWav(testing_harness::Tone(100, 1, 8000), 1, 8000);
    // A plain PCM WAV header takes 44 bytes, so 20 end inside it.
    truncatedHeader.resize(20);

    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
        // Tells a missing file from an empty one, as both have no bytes.
        bool create;
    };
    std::vector<Case> cases = {
        {"missing.wav", {}, false},
        {"empty.ogg", {}, true},
        {"noise.ogg", noise, true},
        {"text.wav", {'h', 'e', 'l', 'l', 'o', '\n'}, true},
        {"cut-header.wav", truncatedHeader, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = Path(c.file);
        if (c.create) testing_harness::WriteBytes(path, c.bytes);
        log().Clear();
        EXPECT_EQ(AudioClip::LoadFromFile(path), nullptr);
        // The two counts work together: there is one error in all, and that same error contains
        // the path.
        EXPECT_EQ(log().Count(LogLevel::Error), 1);
        EXPECT_EQ(log().Count(LogLevel::Error, path), 1);
    }
    log().Clear();
    EXPECT_EQ(AudioClip::LoadFromMemory(noise, "jingle"), nullptr);
    EXPECT_EQ(log().Count(LogLevel::Error, "'jingle'"), 1);
    EXPECT_EQ(AudioClip::LoadFromFile(harness().dataDir()), nullptr) << "a folder is not a sound";
}

TEST_F(AudioClipTest, AClipFromAFileReadsItWhenItDecodes) {
    const int rate = 8000, frames = 2000;
    auto tone = testing_harness::Tone(frames, 1, rate, 500.0f, 0.5f);
    const std::string path = Path("later.wav");
    testing_harness::WriteBytes(path, testing_harness::MakeWav(tone, 1, rate));
    auto clip = AudioClip::LoadFromFile(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->encoded(), nullptr) << "loading keeps no copy of the file";
    EXPECT_EQ(clip->path(), path);
    EXPECT_EQ(clip->samples(), frames);
    ASSERT_NE(clip->Pcm(), nullptr);
    // At 500 Hz and 8000 samples a second a cycle takes 16 samples, so the level comes close to
    // 0.5 * 32768 = 16384.
    EXPECT_NEAR(Peak(*clip), 16384, 64) << "the samples are the file's";

    // The file replaced after loading: the clip decodes what is there now,
    // kept to the length it was loaded with.
    clip->UnloadAudioData();
    // Same length but half the amplitude, so the level alone shows which file was decoded: 0.25 *
    // 32768 = 8192.
    testing_harness::WriteBytes(
        path,
        testing_harness::MakeWav(testing_harness::Tone(frames, 1, rate, 500.0f, 0.25f), 1, rate));
    ASSERT_NE(clip->Pcm(), nullptr);
    EXPECT_EQ(clip->Pcm()->size(), static_cast<size_t>(frames));
    EXPECT_NEAR(Peak(*clip), 8192, 64);
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(AudioClipTest, AFileGoneAfterLoadingIsSaidOnceAndTheClipStaysSilent) {
    const std::string path = Path("gone.wav");
    testing_harness::WriteBytes(
        path, testing_harness::MakeWav(testing_harness::Tone(800, 1, 8000), 1, 8000));
    auto clip = AudioClip::LoadFromFile(path);
    ASSERT_NE(clip, nullptr);
    // Nothing has asked for the samples yet, so the first decode happens with the file already
    // gone.
    std::filesystem::remove(path);
    log().Clear();
    EXPECT_EQ(clip->Pcm(), nullptr);
    // The second Pcm() and LoadAudioData() must fail as well but add nothing to the log, or the
    // count below would exceed one.
    EXPECT_EQ(clip->Pcm(), nullptr);
    EXPECT_FALSE(clip->LoadAudioData());
    EXPECT_EQ(log().Count(LogLevel::Error), 1);
    EXPECT_EQ(log().Count(LogLevel::Error, "'gone'"), 1);
    EXPECT_EQ(log().Count(LogLevel::Error, path), 1);
    EXPECT_EQ(clip->samples(), 800) << "the length stays the one the file had";
}

TEST_F(AudioClipTest, CreateFromSamplesChecksItsArguments) {
    // 22050 interleaved values in two channels are 11025 frames, which last 0.5 s at 22050 Hz.
    auto clip = AudioClip::Create("beep", std::vector<int16_t>(2 * 11025, 100), 2, 22050);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), 11025);
    EXPECT_DOUBLE_EQ(clip->lengthAsDouble(), 0.5);

    struct Bad {
        const char* label;
        size_t values;
        int channels;
        int frequency;
    };
    // Each case breaks one rule. 18 values divide evenly among nine channels, so only the channel
    // count can be refused, while 3 stereo values leave half a frame over.
    for (const Bad& b : {Bad{"no channels", 10, 0, 8000}, Bad{"nine channels", 18, 9, 8000},
                         Bad{"zero rate", 10, 1, 0}, Bad{"odd stereo count", 3, 2, 8000}}) {
        SCOPED_TRACE(b.label);
        log().Clear();
        EXPECT_EQ(AudioClip::Create("bad", std::vector<int16_t>(b.values), b.channels, b.frequency),
                  nullptr);
        EXPECT_EQ(log().Count(LogLevel::Error, "'bad'"), 1);
    }
}

}  // namespace
