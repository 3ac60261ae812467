// Music and effect players and the two sound preferences.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/core/Preferences.h"
#include "engine/media/AudioSource.h"
#include "services/AudioHandler.h"
#include "services/PlayerPrefsHandler.h"
#include "tests/services/ServicesFixture.h"

using services_test::ClipOf;
using services_test::Now;

namespace {

// The tests flip the two stored switches, play clips through the facade and read the result from
// the two players, music and effects. Clips are real decoded tones of known length, so running
// frames for a given time decides whether a clip is still sounding. Queues are passed as shared
// lists that the audio code empties, and the tests watch them shrink to learn when a clip starts.
class AudioTest : public services_test::ServicesTest {
protected:
    AudioHandler& audio() { return *facade().gameObject().GetComponent<AudioHandler>(); }
    engine::AudioSource& music() { return *audio().bgAudioSource(); }
    engine::AudioSource& effects() { return *audio().soundsAudioSource(); }
    std::string PreferencesFileText() {
        std::ifstream in(engine::Preferences::FilePath());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(AudioTest, FreshDataFolderReadsBothSwitchesOnAndStoresTheDefault) {
    // The harness gives every test a fresh data folder; nothing read the
    // switches on this run before the settings handler's first frame did.
    for (PrefsAttribute attribute : {PrefsAttribute::MusicStatus, PrefsAttribute::SoundsStatus}) {
        const std::string& key = PlayerPrefsHandler::KeyOf(attribute);
        // SetUp has already run a frame in which the switches were read and their defaults stored,
        // so the key is deleted to get back to an unwritten one.
        engine::Preferences::DeleteKey(key);
        EXPECT_FALSE(PlayerPrefsHandler::HasKey(key));
        EXPECT_TRUE(PlayerPrefsHandler::GetStatus(attribute)) << key;
        // The fallback of -1 tells a missing key from a stored 0 or 1, which proves that reading
        // the status also wrote the default.
        EXPECT_EQ(engine::Preferences::GetInt(key, -1), 1) << key;
    }
    // Written and flushed: a reload from disk sees both.
    engine::Preferences::Reload();
    EXPECT_EQ(engine::Preferences::GetInt("music", -1), 1);
    EXPECT_EQ(engine::Preferences::GetInt("sounds", -1), 1);
}

TEST_F(AudioTest, SetPrefValueFlushesAndSetBoolDoesNot) {
    PlayerPrefsHandler::SetPrefValue(PrefsAttribute::MusicStatus, false);
    // Reload drops what is only in memory, so a value that survives it must have been written to
    // disk.
    engine::Preferences::Reload();
    EXPECT_FALSE(PlayerPrefsHandler::GetStatus(PrefsAttribute::MusicStatus));

    // An unwritten flag reads as false, whereas GetStatus reads an unwritten switch as on.
    EXPECT_FALSE(PlayerPrefsHandler::GetBool("neverWritten"));
    PlayerPrefsHandler::SetBool("flag", true);
    EXPECT_TRUE(PlayerPrefsHandler::GetBool("flag"));
    engine::Preferences::Reload();
    EXPECT_FALSE(PlayerPrefsHandler::HasKey("flag")) << "SetBool does not flush";
}

// The handler tells its players apart by component order alone, so adding an audio source ahead of
// them on the services object would change their roles.
TEST_F(AudioTest, PlayersAreTheFirstAndSecondAudioSource) {
    std::vector<engine::AudioSource*> sources =
        facade().gameObject().GetComponents<engine::AudioSource>();
    ASSERT_GE(sources.size(), 2u);
    EXPECT_EQ(audio().bgAudioSource(), sources[0]);
    EXPECT_EQ(audio().soundsAudioSource(), sources[1]);
    EXPECT_TRUE(music().loop);
}

TEST_F(AudioTest, SoundsSwitchSilencesPlaySoundAndTheQueue) {
    auto click = ClipOf(0.2, "click");
    facade().PlaySound(click);
    EXPECT_TRUE(effects().isPlaying());
    RunFor(0.3f);
    EXPECT_FALSE(effects().isPlaying());

    PlayerPrefsHandler::SetPrefValue(PrefsAttribute::SoundsStatus, false);
    facade().PlaySound(click);
    EXPECT_FALSE(effects().isPlaying());

    auto queue = std::make_shared<std::vector<std::shared_ptr<engine::AudioClip>>>(
        std::vector<std::shared_ptr<engine::AudioClip>>{click, click});
    // Two clips of 0.2 s would need 0.4 s, so the 0.5 s run covers the whole queue had it been
    // audible.
    facade().PlayInQueue(queue);
    RunFor(0.5f);
    EXPECT_EQ(effects().oneShotCount(), 0) << "nothing queued plays with sounds off";
    EXPECT_FALSE(effects().isPlaying());
    EXPECT_TRUE(queue->empty()) << "the list is still consumed";

    // Sounds switched off while a queue plays: the clips not yet started stay silent.
    PlayerPrefsHandler::SetPrefValue(PrefsAttribute::SoundsStatus, true);
    auto rest = std::make_shared<std::vector<std::shared_ptr<engine::AudioClip>>>(
        std::vector<std::shared_ptr<engine::AudioClip>>{click, click, click});
    facade().PlayInQueue(rest);
    ASSERT_EQ(effects().voices().size(), 1u);
    // The first clip starts inside PlayInQueue and may ring out. Its voice id tells it from a clip
    // started after the switch went off.
    const uint64_t first = effects().voices().front().id;
    PlayerPrefsHandler::SetPrefValue(PrefsAttribute::SoundsStatus, false);
    // Fifty frames are about 0.83 s at 60 a second, more than the 0.6 s the three clips would
    // take.
    for (int frame = 0; frame < 50; ++frame) {
        Step();
        for (const auto& voice : effects().voices())
            EXPECT_EQ(voice.id, first) << "a clip queued after the switch started";
    }
    EXPECT_TRUE(rest->empty());
    EXPECT_FALSE(effects().isPlaying());
}

TEST_F(AudioTest, MissingOrNullClipsAreSilent) {
    facade().commonSounds.clear();
    facade().PlaySound(CommonSound::PencilPick);
    facade().PlaySound(std::shared_ptr<engine::AudioClip>());
    EXPECT_FALSE(effects().isPlaying());

    auto tap = ClipOf(0.1, "tap");
    // The sound is listed twice, and the second entry has no clip. If the last match won, nothing
    // would play.
    facade().commonSounds = {{CommonSound::ButtonClick, tap}, {CommonSound::ButtonClick, nullptr}};
    facade().PlaySound(CommonSound::ButtonClick);
    EXPECT_TRUE(effects().isPlaying()) << "the first entry for the sound is used";
}

TEST_F(AudioTest, QueueOfThreePlaysStrictlyOneAfterAnother) {
    auto a = ClipOf(0.3, "a"), b = ClipOf(0.2, "b"), c = ClipOf(0.25, "c");
    auto queue = std::make_shared<std::vector<std::shared_ptr<engine::AudioClip>>>(
        std::vector<std::shared_ptr<engine::AudioClip>>{a, b, c});
    const double start = Now();
    facade().PlayInQueue(queue);
    EXPECT_EQ(queue->size(), 2u) << "the first clip starts at once and leaves the list";

    // Record when each clip leaves the list, which is when it starts.
    std::vector<double> starts = {start};
    size_t left = queue->size();
    // Ninety frames are 1.5 s at 60 a second, twice the 0.75 s the three clips last together.
    for (int frame = 0; frame < 90; ++frame) {
        Step();
        // At most one start is recorded per frame, so two clips leaving the list in the same frame
        // would leave starts with fewer than the three entries required below.
        if (queue->size() != left) {
            left = queue->size();
            starts.push_back(Now());
        }
        EXPECT_LE(effects().oneShotCount(), 1) << "never two queued clips at once";
    }
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_TRUE(queue->empty());
    EXPECT_FALSE(effects().isPlaying());
    // Each next clip starts on the first frame the player is silent again.
    const double frame = testing_harness::Harness::FrameSeconds;
    // Only the first two lengths matter, as the third clip has no successor.
    const double lengths[] = {0.3, 0.2};
    for (int i = 0; i < 2; ++i) {
        // The small tolerance absorbs rounding in the time sum. For the first gap the bounds are
        // 0.3 s and 0.3 s plus one frame.
        EXPECT_GE(starts[i + 1] - starts[i], lengths[i] - 1e-9) << i;
        EXPECT_LT(starts[i + 1] - starts[i], lengths[i] + frame) << i;
    }
}

TEST_F(AudioTest, EffectStartedDuringAQueuedClipDelaysTheNextOne) {
    auto shortClip = ClipOf(0.1, "short"), longClip = ClipOf(0.5, "long");
    auto queue = std::make_shared<std::vector<std::shared_ptr<engine::AudioClip>>>(
        std::vector<std::shared_ptr<engine::AudioClip>>{shortClip, shortClip});
    const double start = Now();
    facade().PlayInQueue(queue);
    // The effect shares the player with the queue, which waits for the whole player to fall
    // silent. The second short clip therefore starts after 0.5 s and not after 0.1 s.
    facade().PlaySound(longClip);
    ASSERT_TRUE(RunUntil([&] { return queue->empty(); }, 2.0f));
    EXPECT_GE(Now() - start, 0.5);
}

TEST_F(AudioTest, MusicSwitchDecidesWhetherANewTrackStarts) {
    auto menu = ClipOf(2.0, "menu"), game = ClipOf(2.0, "game");
    facade().ChangeBgSound(menu);
    EXPECT_EQ(music().clip(), menu);
    EXPECT_TRUE(music().isPlaying());

    facade().PauseBgMusic();
    EXPECT_FALSE(music().isPlaying());
    facade().PlayBgSound();
    EXPECT_TRUE(music().isPlaying());

    // The switch is consulted when a track is changed, but not by PlayBgSound, which starts the
    // installed track below even with music off.
    PlayerPrefsHandler::SetPrefValue(PrefsAttribute::MusicStatus, false);
    facade().ChangeBgSound(game);
    EXPECT_EQ(music().clip(), game) << "installed";
    EXPECT_FALSE(music().isPlaying()) << "but not started";
    facade().PlayBgSound();
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(music().clip(), game);
}

TEST_F(AudioTest, MusicByAssetKeyIsInstalledOnceLoaded) {
    auto track = ClipOf(1.0, "menu_track");
    // Registered before the "Audios" locations are asked for (next frame).
    engine::Assets::Register<engine::AudioClip>("Assets/Audios/Music/menu_track.wav", {"Audios"},
                                                [track] { return track; });
    // The index fills one label per frame, so a lookup by key has to wait until it is complete.
    ASSERT_TRUE(
        RunUntil([&] { return facade().addressableAssetHandler()->IsIndexComplete(); }, 1.0f));

    // The key is the bare file name, without folder or extension.
    facade().ChangeBgSound(std::string("menu_track"));
    EXPECT_EQ(music().clip(), nullptr) << "installed only once the load completes";
    ASSERT_TRUE(RunUntil([&] { return music().clip() == track; }, 0.5f));
    EXPECT_TRUE(music().isPlaying());

    // An unknown key ends in an empty clip, and installing that stops the track that was playing.
    facade().ChangeBgSound(std::string("no_such_track"));
    RunFrames(2);
    EXPECT_EQ(Logged("Plugin Manager: No asset found: no_such_track"), 1);
    EXPECT_FALSE(music().isPlaying()) << "the empty result is installed like any other";
    // The catalogue is static, so it is cleared to keep this track out of later tests.
    engine::Assets::ClearCatalogue();
}

}  // namespace
