// The libraries opened at run time: FFmpeg, SDL_mixer and libcurl are opened
// by their SONAMEs (FFmpeg's from the versions of the headers built against)
// and fill their whole tables; a library that cannot be opened is reported
// once and the game goes without it (no video, no sound, no downloads);
// users on other threads wait for a load held back until it starts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioModule.h"
#include "engine/media/AudioSource.h"
#include "engine/media/TestHooks.h"
#include "engine/media/VideoPlayer.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/TestHooks.h"
#include "harness/Harness.h"
#include "harness/Wav.h"

using namespace engine;
using testing_harness::HarnessTest;

namespace {

// Swaps the library lists behind FFmpeg, SDL_mixer and libcurl through test hooks, then checks the
// function tables, the log counts and how clips, players, sources and requests behave. The lists
// and tables outlive a single test, so a test that names a file that isn't there has to hand the
// real list back, which an empty list does. TearDown does this for FFmpeg, while the SDL_mixer and
// libcurl tests do it in their last line. The two tests that hold a load back reload first, so
// that a load is still to come.
class MediaLibrariesTest : public HarnessTest {
protected:
    void TearDown() override {
        // TearDown also runs when a failed ASSERT has left the test body early, so FFmpeg is reset
        // in that case too.
        hooks::ReloadFFmpeg({});  // later users load the real libraries again
        HarnessTest::TearDown();
    }
};

// True for "<one of the stems>.so.<major number>".
bool IsSoname(const std::string& file, const std::vector<std::string>& stems) {
    for (const std::string& stem : stems) {
        const std::string prefix = stem + ".so.";
        // rfind from position 0 is a starts-with test. The size check turns away a bare
        // "libcurl.so.", whose empty rest would otherwise pass the digit test below.
        if (file.rfind(prefix, 0) != 0 || file.size() == prefix.size()) continue;
        const std::string major = file.substr(prefix.size());
        // "libcurl.so.4" leaves "4" and passes; "libcurl.so.4.8" leaves "4.8" and fails on the
        // dot.
        if (major.find_first_not_of("0123456789") == std::string::npos) return true;
    }
    return false;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += n + " ";
    return out;
}

TEST_F(MediaLibrariesTest, EachGroupIsOpenedByItsSonameAndFillsItsWholeTable) {
    struct Case {
        const char* group;
        std::vector<std::string> files;
        std::vector<std::string> stems;  // each file is one of them with ".so.<major>"
        // Kept as a pointer so that the query runs inside the loop, under its group's trace.
        std::vector<std::string> (*missing)();
    };
    const std::vector<Case> cases = {
        {"FFmpeg",
         hooks::FFmpegLibraryFiles(),
         {"libavutil", "libswscale", "libavcodec", "libavformat"},
         hooks::MissingFFmpegFunctions},
        {"SDL_mixer",
         hooks::MixerLibraryFiles(),
         {"libSDL2_mixer-2.0"},
         hooks::MissingMixerFunctions},
        {"libcurl", hooks::CurlLibraryFiles(), {"libcurl"}, hooks::MissingCurlFunctions},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        // With an empty list the loop below would check nothing and still pass.
        ASSERT_FALSE(c.files.empty());
        for (const std::string& f : c.files) EXPECT_TRUE(IsSoname(f, c.stems)) << f;
        const std::vector<std::string> missing = c.missing();
        EXPECT_TRUE(missing.empty()) << "unresolved: " << Joined(missing);
    }
    const std::vector<std::string> ffmpeg = hooks::FFmpegLibraryFiles();
    // The stem check accepts the same library twice, so the count is checked as well.
    EXPECT_EQ(ffmpeg.size(), 4u) << Joined(ffmpeg);
    EXPECT_EQ(ffmpeg.front().rfind("libavutil.so.", 0), 0u) << "what the others need opens first";
    EXPECT_TRUE(hooks::FFmpegLoaded());
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(MediaLibrariesTest, AMissingLibraryIsReportedOnceAndSoundAndVideoGoWithout) {
    hooks::ReloadFFmpeg({"libavutil.so.0.not-there"});
    // A real file is written so that the null clips come from the missing library, not from a
    // missing file.
    const std::string wav = harness().dataDir() + "/tone.wav";
    testing_harness::WriteWav(wav, testing_harness::Tone(800, 1, 8000), 1, 8000);

    EXPECT_EQ(AudioClip::LoadFromFile(wav), nullptr);
    EXPECT_EQ(AudioClip::LoadFromFile(wav), nullptr);
    // Declared outside the loop because the handlers hold a reference to it and the first player
    // is still there during the second pass.
    int ends = 0;
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "opened in the background" : "opened at Play");
        auto& player = GameObject::Create("Screen").AddComponent<VideoPlayer>();
        player.playOnAwake = false;
        player.openInBackground = background;
        player.SetUrl(wav);
        player.loopPointReached.Subscribe([&ends](VideoPlayer&) { ++ends; });
        // The count runs on across both passes: the second starts at 1 and waits for 2.
        const int before = ends;
        player.Play();
        ASSERT_TRUE(RunUntil([&] { return ends == before + 1; }, 1.0f)) << "the end still comes";
        EXPECT_FALSE(player.isPlaying());
        EXPECT_EQ(player.texture(), nullptr);
    }
    EXPECT_EQ(log().Count(LogLevel::Error, "FFmpeg could not be loaded"), 1) << "said once";
    EXPECT_EQ(log().Count(LogLevel::Error, "libavutil.so.0.not-there"), 1) << "names the file";
    // Two clip loads and two players make four.
    EXPECT_EQ(log().Count(LogLevel::Error, "FFmpeg is not available"), 4)
        << "each clip and each player says why it cannot";
    // A failed load ends the wait with null instead of a table. These queries follow the log
    // counts, so they can't add to them.
    EXPECT_EQ(hooks::WaitForFFmpeg(), nullptr);
    EXPECT_FALSE(hooks::MissingFFmpegFunctions().empty());
    EXPECT_FALSE(hooks::FFmpegLoaded());
}

TEST_F(MediaLibrariesTest, WithoutSdlMixerTheGamePlaysSilently) {
    hooks::ReloadMixer({"libSDL2_mixer-2.0.so.0.not-there"});
    // The final 0 keeps a driver already set in the environment. It has to be set before the
    // module opens its device.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto module = std::make_unique<AudioModule>(/*openDevice=*/true);
    // Taken before the move, which leaves the pointer null.
    AudioModule& audio = *module;
    Engine::AddModule(std::move(module));
    auto& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
    // 8000 mono samples at 8000 Hz last one second: still playing after 0.2 s, over after 1.2 s.
    std::vector<int16_t> tone(8000, 1000);
    source.SetClip(AudioClip::Create("tone", std::move(tone), 1, 8000));
    source.Play();
    RunFor(0.2f);
    EXPECT_FALSE(audio.deviceOpen());
    EXPECT_TRUE(source.isPlaying()) << "playback still follows game time";
    RunFor(1.0f);
    EXPECT_FALSE(source.isPlaying()) << "and ends with the clip";
    EXPECT_EQ(log().Count(LogLevel::Error, "SDL_mixer could not be loaded"), 1);
    EXPECT_EQ(log().Count(LogLevel::Warning, "SDL_mixer is not available"), 1);
    hooks::ReloadMixer({});
}

TEST_F(MediaLibrariesTest, WithoutLibcurlEveryRequestFailsWithTheReason) {
    hooks::ReloadCurl({"libcurl.so.4.not-there"});
    for (const char* url : {"http://127.0.0.1:9/a.txt", "https://127.0.0.1:9/b.txt"}) {
        HttpRequest request = HttpRequest::Get(url);
        ASSERT_TRUE(RunUntil([&] { return request.IsDone(); }, 1.0f)) << url;
        // Nothing needs to listen on this port: the error text tells a missing library from a
        // refused connection.
        EXPECT_NE(request.error().find("libcurl is not available"), std::string::npos)
            << request.error();
    }
    EXPECT_EQ(log().Count(LogLevel::Error, "libcurl could not be loaded"), 1);
    EXPECT_FALSE(hooks::MissingCurlFunctions().empty());
    hooks::ReloadCurl({});
}

TEST_F(MediaLibrariesTest, UsersOnOtherThreadsWaitForAHeldLoadAndGetItsTable) {
    hooks::ReloadFFmpeg({});
    hooks::HoldFFmpegLoad();
    // Sized before the threads start; each writes only its own element, so no lock is needed, and
    // the joins come before the reads.
    std::vector<const void*> tables(4, nullptr);
    std::vector<std::thread> users;
    for (size_t i = 0; i < tables.size(); ++i)
        users.emplace_back([&tables, i] { tables[i] = hooks::WaitForFFmpeg(); });
    // Gives the users time to reach the wait. A thread that is late weakens the check but can't
    // make it fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(hooks::FFmpegLoaded()) << "a held user loaded FFmpeg itself";
    // Must come before the joins, which would otherwise wait on threads that are themselves
    // waiting for this start.
    hooks::StartFFmpegLoad();
    for (std::thread& t : users) t.join();
    for (const void* table : tables) {
        EXPECT_NE(table, nullptr);
        EXPECT_EQ(table, tables.front()) << "one table for every user";
    }
    EXPECT_TRUE(hooks::FFmpegLoaded());
}

TEST_F(MediaLibrariesTest, TheThreadHoldingTheLoadBackLoadsWhenItNeedsItFirst) {
    // The run loop's own thread, needing a clip during its first frame,
    // must not wait for a start that only it would make.
    hooks::ReloadFFmpeg({});
    hooks::HoldFFmpegLoad();
    // StartFFmpegLoad is never called here, so a wait like that of the other threads would hang
    // the test.
    EXPECT_NE(hooks::WaitForFFmpeg(), nullptr);
    EXPECT_TRUE(hooks::MissingFFmpegFunctions().empty());
}

}  // namespace
