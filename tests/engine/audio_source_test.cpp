// Sound players on game time: exact ends, overlapping one-shots, pause,
// loops, and the mixer channels that mirror them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioModule.h"
#include "engine/media/AudioSource.h"
#include "harness/Harness.h"
#include "harness/Wav.h"

using namespace engine;
using testing_harness::HarnessTest;

namespace {

// A clip of exactly `seconds` (at 8 kHz, so 0.8 s is 6400 samples).
std::shared_ptr<AudioClip> ClipOf(double seconds, const char* name = "clip") {
    const int rate = 8000;
    // Adding 0.5 before the cast rounds to the nearest frame, so a product that lands just under a
    // whole number does not lose one.
    const int frames = static_cast<int>(seconds * rate + 0.5);
    auto bytes = testing_harness::MakeWav(testing_harness::Tone(frames, 1, rate), 1, rate);
    return AudioClip::LoadFromMemory(bytes, name);
}

// Game time as a double, since the tests compare differences against limits of a single frame.
double Now() {
    return Time::timeAsDouble();
}

// A sound of `seconds` started at `start` ends on the first frame at or past
// start + seconds.
void ExpectEndsAfter(double ended, double start, double seconds) {
    // Game time moves in whole frames, so an end may be seen late but not early. A 0.5 s sound
    // must end at 0.5 s or later, and less than FrameSeconds after that.
    EXPECT_GE(ended - start, seconds);
    EXPECT_LT(ended - start, seconds + testing_harness::Harness::FrameSeconds);
}

class AudioSourceTest : public HarnessTest {
protected:
    // The source is added to an active object before it has a clip, so play on awake finds nothing
    // to start and the test decides when sound begins.
    AudioSource& MakeSource() { return GameObject::Create("Speaker").AddComponent<AudioSource>(); }
    // Steps frames while the predicate holds; returns the game time of the
    // first frame on which it no longer does (or -1 after `limit` seconds).
    double StepWhile(const std::function<bool()>& holds, double limit = 10) {
        // The limit is measured in game time, not in real time.
        const double until = Now() + limit;
        while (Now() < until) {
            // Checked before stepping, so a predicate that is already false returns the current
            // time without running a frame.
            if (!holds()) return Now();
            Step();
        }
        return -1;
    }
};

TEST_F(AudioSourceTest, MainClipPlaysUntilExactlyItsLengthInGameTime) {
    for (double length : {0.8, 0.25, 1.0 / 60}) {
        SCOPED_TRACE(length);
        auto& source = MakeSource();
        source.SetClip(ClipOf(length));
        source.Play();
        const double start = Now();
        EXPECT_TRUE(source.isPlaying());
        double ended = StepWhile([&] {
            // Besides driving the loop, the predicate checks each frame before the full length, so
            // a sound that ends early is reported with the time at which it did.
            if (Now() - start < length) {
                EXPECT_TRUE(source.isPlaying()) << Now() - start;
            }
            return source.isPlaying();
        });
        // StepWhile gives -1 when the sound does not end within its limit.
        ASSERT_GT(ended, 0);
        ExpectEndsAfter(ended, start, length);
        EXPECT_FLOAT_EQ(source.time(), 0.0f);
    }
}

TEST_F(AudioSourceTest, OneShotsOverlapAndTheSourcePlaysUntilTheLastEnds) {
    auto& source = MakeSource();
    source.PlayOneShot(ClipOf(0.5, "first"));
    const double first = Now();
    // The second one-shot starts about 0.2 s into the first, so the first ends at 0.5 s and the
    // second at about 0.7 s.
    RunFor(0.2f);
    source.PlayOneShot(ClipOf(0.5, "second"));
    const double second = Now();
    EXPECT_EQ(source.oneShotCount(), 2);

    // The count leaving 2 marks the end of the first one-shot; isPlaying() could not show it, as
    // it stays true for the second.
    double firstEnded = StepWhile([&] { return source.oneShotCount() == 2; });
    EXPECT_NEAR(firstEnded - first, 0.5, testing_harness::Harness::FrameSeconds);
    EXPECT_TRUE(source.isPlaying()) << "the second one-shot still plays";
    double allEnded = StepWhile([&] { return source.isPlaying(); });
    ExpectEndsAfter(allEnded, second, 0.5);
    EXPECT_EQ(source.oneShotCount(), 0);
}

TEST_F(AudioSourceTest, OneShotsLeaveTheMainClipAlone) {
    auto& source = MakeSource();
    source.SetClip(ClipOf(1.0));
    source.Play();
    source.PlayOneShot(ClipOf(0.2));
    RunFor(0.5f);
    // At 0.5 s the 0.2 s one-shot is over while the main clip is half way. time() reports the main
    // clip's position only.
    EXPECT_EQ(source.oneShotCount(), 0);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.5f, 0.02f);
}

TEST_F(AudioSourceTest, PauseFreezesEverySoundAndUnPauseResumesWhereItWas) {
    auto& source = MakeSource();
    source.SetClip(ClipOf(0.8));
    source.Play();
    source.PlayOneShot(ClipOf(0.4));
    // Leaves about 0.5 s of the main clip and 0.1 s of the one-shot.
    RunFor(0.3f);
    source.Pause();
    const float frozen = source.time();
    EXPECT_NEAR(frozen, 0.3f, 0.02f);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());

    // Longer than what is left of either sound, so one that kept running while paused would be
    // gone by now.
    RunFor(2.0f);
    EXPECT_FLOAT_EQ(source.time(), frozen);
    EXPECT_EQ(source.oneShotCount(), 1) << "a paused one-shot is kept";
    EXPECT_FALSE(source.isPlaying());

    source.UnPause();
    const double resumed = Now();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FALSE(source.isPaused());
    double ended = StepWhile([&] { return source.isPlaying(); });
    // Only the rest is still to play, counted from the moment of resuming: 0.8 - 0.3 = about 0.5
    // s.
    ExpectEndsAfter(ended, resumed, 0.8 - static_cast<double>(frozen));
}

TEST_F(AudioSourceTest, PlayResumesAPausedClipAndRestartsAPlayingOne) {
    auto& source = MakeSource();
    source.SetClip(ClipOf(1.0));
    source.Play();
    RunFor(0.4f);
    source.Pause();
    // The same call does two things: on a paused source it goes on from about 0.4 s, and below, on
    // a playing one, it goes back to 0.
    source.Play();
    EXPECT_NEAR(source.time(), 0.4f, 0.02f) << "Play on a paused source resumes";
    EXPECT_TRUE(source.isPlaying());
    RunFor(0.2f);
    source.Play();
    EXPECT_FLOAT_EQ(source.time(), 0.0f) << "Play on a playing source restarts";
}

TEST_F(AudioSourceTest, LoopingClipWrapsAroundAndNeverEnds) {
    auto& source = MakeSource();
    source.SetClip(ClipOf(0.5));
    source.loop = true;
    source.Play();
    const double start = Now();
    // Three full rounds of 0.5 s and half of a fourth, so the position should be near 0.25 s.
    RunFor(1.75f);
    EXPECT_TRUE(source.isPlaying());
    // The elapsed time is measured rather than taken as 1.75, because the run covers whole frames.
    const double elapsed = Now() - start;
    EXPECT_NEAR(source.time(), std::fmod(elapsed, 0.5), 1e-4);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, StopEndsEverythingAndRewinds) {
    auto& source = MakeSource();
    source.SetClip(ClipOf(1.0));
    source.Play();
    source.PlayOneShot(ClipOf(1.0));
    RunFor(0.3f);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FALSE(source.isPaused());
    EXPECT_EQ(source.oneShotCount(), 0);
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    // Playing again must begin at the start and not at the 0.3 s where Stop came, unlike Play
    // after Pause.
    source.Play();
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsOnlyTheMainClip) {
    auto& source = MakeSource();
    source.SetClip(ClipOf(1.0, "old"));
    source.Play();
    source.PlayOneShot(ClipOf(1.0));
    RunFor(0.2f);
    // The old clip is still playing here, and replacing it also puts the position back to 0.
    source.SetClip(ClipOf(0.5, "new"));
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    EXPECT_EQ(source.oneShotCount(), 1);
    source.Play();
    EXPECT_EQ(source.clip()->name(), "new");
    // isPlaying() cannot tell when the main clip ends, because the one-shot still has about 0.8 s
    // left. The position is watched instead. It is also 0 on the starting frame, so that frame is
    // let through by its time.
    double start = Now();
    // The main clip's position returns to 0 when it ends; the one-shot plays on.
    double ended = StepWhile([&] { return Now() == start || source.time() > 0; });
    ExpectEndsAfter(ended, start, 0.5);
    EXPECT_EQ(source.oneShotCount(), 1);
}

TEST_F(AudioSourceTest, SetTimeMovesTheMainClipOrWhereTheNextPlayStarts) {
    auto& source = MakeSource();
    source.SetClip(ClipOf(0.8));
    // Nothing plays yet, so the position is kept for the next Play, which then has 0.8 - 0.5 = 0.3
    // s left.
    source.SetTime(0.5f);
    EXPECT_FLOAT_EQ(source.time(), 0.5f);
    source.Play();
    double start = Now();
    double ended = StepWhile([&] { return source.isPlaying(); });
    ExpectEndsAfter(ended, start, 0.8 - static_cast<double>(0.5f));

    source.Play();
    // This time the clip is already playing and jumps ahead. The float is widened in the
    // subtraction below because 0.7f is not exactly 0.7, and the expected rest must match the
    // value that was set.
    source.SetTime(0.7f);
    start = Now();
    ended = StepWhile([&] { return source.isPlaying(); });
    ExpectEndsAfter(ended, start, 0.8 - static_cast<double>(0.7f));

    source.SetTime(5.0f);
    EXPECT_FLOAT_EQ(source.time(), 0.8f) << "clamped to the clip";
}

TEST_F(AudioSourceTest, TimeScaleZeroHoldsEverySound) {
    auto& source = MakeSource();
    source.SetClip(ClipOf(0.5));
    source.Play();
    RunFor(0.2f);
    // Frames go on running but game time stands still. Unlike a pause, the source still counts as
    // playing.
    Time::SetTimeScale(0);
    const float held = source.time();
    RunFor(3.0f);
    EXPECT_FLOAT_EQ(source.time(), held);
    EXPECT_TRUE(source.isPlaying());
    Time::SetTimeScale(1);
    // About 0.3 s was left when time stopped, so 0.5 s is enough to reach the end.
    RunFor(0.5f);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    auto clip = ClipOf(1.0);
    auto& go = GameObject::Create("Jingle");
    // Inactive while it is set up, so that the clip is in place before the object is first
    // enabled.
    go.SetActive(false);
    auto& source = go.AddComponent<AudioSource>();
    source.SetClip(clip);
    EXPECT_FALSE(source.isPlaying());
    go.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    go.SetActive(false);
    EXPECT_FALSE(source.isPlaying());

    auto& quiet = GameObject::Create("Quiet");
    quiet.SetActive(false);
    auto& manual = quiet.AddComponent<AudioSource>();
    manual.SetClip(clip);
    // playOnAwake is on by default, as the first object shows, so it has to be turned off before
    // activation.
    manual.playOnAwake = false;
    quiet.SetActive(true);
    EXPECT_FALSE(manual.isPlaying());
}

TEST_F(AudioSourceTest, ClonesCopyTheSettingsAndPlayOnAwake) {
    auto& tpl = GameObject::CreateTemplate("Bell");
    auto& original = tpl.AddComponent<AudioSource>();
    original.SetClip(ClipOf(0.5, "bell"));
    original.volume = 0.25f;
    original.loop = true;
    original.mute = true;
    EXPECT_FALSE(original.isPlaying()) << "templates never play";

    auto& clone = *Instantiate(tpl).GetComponent<AudioSource>();
    // The clone refers to the same clip object; the samples are not duplicated.
    EXPECT_EQ(clone.clip(), original.clip());
    EXPECT_FLOAT_EQ(clone.volume, 0.25f);
    EXPECT_TRUE(clone.loop);
    EXPECT_TRUE(clone.mute);
    // The clone starts during Instantiate, with no Play call and no frame in between, while the
    // template it came from stays silent.
    EXPECT_TRUE(clone.isPlaying());
    EXPECT_FALSE(original.isPlaying());
}

TEST_F(AudioSourceTest, NoClipPlaysNothing) {
    auto& source = MakeSource();
    source.Play();
    // A null clip is an accepted argument: it adds no one-shot and logs no error.
    source.PlayOneShot(nullptr);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotCount(), 0);
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

// The module mirrors the sources onto mixer channels of a real (dummy) device.
class AudioModuleTest : public AudioSourceTest {
protected:
    AudioModule& AddModule(bool device) {
        // The last argument 0 keeps a driver that is already set in the environment. This has to
        // come before the device is opened.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        auto module = std::make_unique<AudioModule>(device);
        // The pointer is taken before the move, as the engine owns the module afterwards. The
        // returned reference is good only as long as the engine keeps the module.
        AudioModule* raw = module.get();
        Engine::AddModule(std::move(module));
        return *raw;
    }
};

TEST_F(AudioModuleTest, EverySoundingVoiceHasAChannelUntilItStopsOrEnds) {
    auto& audio = AddModule(true);
    ASSERT_TRUE(audio.deviceOpen()) << "the dummy SDL audio driver opens headless";
    EXPECT_GT(audio.deviceFrequency(), 0);

    auto& music = MakeSource();
    music.SetClip(ClipOf(2.0, "music"));
    music.loop = true;
    music.Play();
    auto& effects = MakeSource();
    effects.PlayOneShot(ClipOf(0.3, "a"));
    effects.PlayOneShot(ClipOf(0.3, "b"));
    Step();
    // One channel for the looping music and one for each of the two one-shots.
    EXPECT_EQ(audio.channelsInUse(), 3);

    music.Pause();
    Step();
    EXPECT_EQ(audio.channelsInUse(), 3) << "a paused voice keeps its channel";

    // Past the 0.3 s of both one-shots. The channel that remains is that of the paused music.
    RunFor(0.4f);
    EXPECT_EQ(audio.channelsInUse(), 1) << "one-shots past their end in game time are halted";
    music.Stop();
    Step();
    EXPECT_EQ(audio.channelsInUse(), 0);
}

TEST_F(AudioModuleTest, ChangedMusicStreamsInsteadOfDecodingWhole) {
    auto& audio = AddModule(true);
    ASSERT_TRUE(audio.deviceOpen());
    // Both clips are longer than StreamSeconds, which makes them stream. The lengths differ by a
    // second.
    auto first = ClipOf(AudioClip::StreamSeconds + 1, "first music");
    auto second = ClipOf(AudioClip::StreamSeconds + 2, "second music");
    ASSERT_TRUE(first->streams() && second->streams());
    auto& music = MakeSource();
    music.loop = true;
    music.SetClip(first);
    music.Play();
    Step();
    EXPECT_EQ(audio.channelsInUse(), 1);
    // As the game changes its background music: pause, new clip, play, all
    // within one frame.
    music.Pause();
    // Setting another clip drops the paused state of the old one, so the Play that follows starts
    // the new music instead of resuming.
    music.SetClip(second);
    music.Play();
    Step();
    EXPECT_EQ(audio.channelsInUse(), 1) << "the new music plays, the old is gone";
    EXPECT_EQ(AudioClip::cachedBytes(), 0u) << "it streams: no samples kept in memory";
    EXPECT_FALSE(second->isDecoded());
    RunFor(0.5f);
    EXPECT_TRUE(music.isPlaying());
}

TEST_F(AudioModuleTest, WithADeviceDecodedSamplesAreKeptForTheFirstPlay) {
    auto& audio = AddModule(true);
    ASSERT_TRUE(audio.deviceOpen());
    auto counted = ClipOf(0.5, "counted");
    ASSERT_FALSE(counted->isDecoded());
    // Asking for the length has to count the samples. With a device open the decoded result is
    // kept, whereas without one it is thrown away.
    EXPECT_EQ(counted->samples(), 4000);
    EXPECT_TRUE(counted->isDecoded()) << "the play that asked for the length needs them next";
    auto ahead = ClipOf(0.5, "ahead");
    EXPECT_TRUE(ahead->LoadAudioData());
    EXPECT_TRUE(ahead->isDecoded());
}

TEST_F(AudioModuleTest, TheDeviceOpensOnceTheFirstFrameIsDone) {
    // The device is deliberately not asked about yet: other tests call deviceOpen() straight after
    // adding the module and find it open, so asking here would spoil the wait being tested.
    auto& audio = AddModule(true);
    Step();
    auto before = ClipOf(0.5, "before");
    // Called for its effect, not its result: counting keeps the samples only when a device is
    // open, so isDecoded() shows the device's state without asking the module.
    before->samples();
    EXPECT_FALSE(before->isDecoded()) << "no device yet after the first frame";
    Step();
    auto after = ClipOf(0.5, "after");
    after->samples();
    EXPECT_TRUE(after->isDecoded()) << "the device is open from the second frame on";
    EXPECT_TRUE(audio.deviceOpen());
}

TEST_F(AudioModuleTest, ASoundOfTheFirstFrameOpensTheDeviceAtOnce) {
    auto& audio = AddModule(true);
    auto& source = MakeSource();
    // Played before the first frame has run, so the device cannot wait for the second frame as it
    // does when nothing sounds.
    source.PlayOneShot(ClipOf(0.5));
    Step();
    EXPECT_EQ(audio.channelsInUse(), 1) << "the first frame's sound is not held back";
}

TEST_F(AudioModuleTest, ChannelsAreAddedWhenAllAreBusy) {
    auto& audio = AddModule(true);
    ASSERT_TRUE(audio.deviceOpen());
    auto clip = ClipOf(1.0);
    auto& source = MakeSource();
    // Forty one-shots share one clip, and each needs its own channel. The clip lasts 1 s, so none
    // has ended when the channels are counted one frame later.
    for (int i = 0; i < 40; ++i) source.PlayOneShot(clip, 0.1f);
    Step();
    EXPECT_EQ(audio.channelsInUse(), 40);
}

TEST_F(AudioModuleTest, DestroyingAPlayingSourceHaltsItsChannels) {
    auto& audio = AddModule(true);
    ASSERT_TRUE(audio.deviceOpen());
    auto& source = MakeSource();
    source.SetClip(ClipOf(1.0));
    // A looping clip never ends by itself, so only the destruction can free the channel.
    source.loop = true;
    source.Play();
    Step();
    EXPECT_EQ(audio.channelsInUse(), 1);
    Destroy(source.gameObject());
    // Two frames pass before the count, which leaves room for the object to go and for the module
    // to notice.
    Step();
    Step();
    EXPECT_EQ(audio.channelsInUse(), 0);
}

TEST_F(AudioModuleTest, WithoutADeviceTheSameStateRunsSilently) {
    auto& audio = AddModule(false);
    EXPECT_FALSE(audio.deviceOpen());
    EXPECT_EQ(audio.deviceFrequency(), 0);
    auto& source = MakeSource();
    source.SetClip(ClipOf(0.5));
    source.Play();
    Step();
    EXPECT_EQ(audio.channelsInUse(), 0);
    // Playing is a matter of game time, not of a channel, so the source runs to its end on time
    // without any sound.
    EXPECT_TRUE(source.isPlaying());
    RunFor(0.5f);
    EXPECT_FALSE(source.isPlaying());
    // Running silently was requested here, so it must not be reported as a problem.
    EXPECT_EQ(log().Count(LogLevel::Warning), 0) << "no device was asked for";
}

TEST_F(AudioModuleTest, MasterVolumeAndMuteAreClampedSettings) {
    auto& audio = AddModule(false);
    // Values outside 0 to 1 move to the nearer end: 1.5 becomes 1 and -1 becomes 0. No device is
    // needed, as the module keeps these settings itself.
    audio.SetVolume(1.5f);
    EXPECT_FLOAT_EQ(audio.volume(), 1.0f);
    audio.SetVolume(-1);
    EXPECT_FLOAT_EQ(audio.volume(), 0.0f);
    audio.SetMuted(true);
    EXPECT_TRUE(audio.muted());
}

}  // namespace
