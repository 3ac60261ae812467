// Video playback in step with game time: frames, the end event, loops,
// pausing, catching up, and files that cannot play.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "harness/Harness.h"
#include "harness/Wav.h"

using namespace engine;
using testing_harness::HarnessTest;

namespace {

// Length of one harness frame in seconds. An end event lands on a frame boundary, so the tests
// allow it to come up to this much after the exact end of a clip.
constexpr float Frame = testing_harness::Harness::FrameSeconds;

// Videos made once for the suite with the ffmpeg command.
struct Videos {
    std::string dir;
    std::string moving;  // 64x36 test pattern, 30 fps, 1 s
    std::string halves;  // 64x36, red top half over blue bottom half, 30 fps, 0.5 s
    // Empty when both videos were encoded. Otherwise it holds the reason, which SetUp prints as it
    // skips the test.
    std::string missingTool;
};

// The lambda initialises a function-local static, so ffmpeg runs on the first call and later calls
// return the same object. Failures are recorded in missingTool instead of thrown, which lets each
// test skip with a readable message.
Videos& MadeVideos() {
    static Videos v = [] {
        Videos out;
        if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) {
            out.missingTool =
                "needs the ffmpeg command (Debian package ffmpeg) to make test videos";
            return out;
        }
        // The process id in the folder name keeps test processes running at the same time from
        // overwriting each other's files.
        out.dir = (std::filesystem::temp_directory_path() /
                   ("alphabet-video-" + std::to_string(::getpid())))
                      .string();
        std::filesystem::create_directories(out.dir);
        out.moving = out.dir + "/moving.mp4";
        out.halves = out.dir + "/halves.mp4";
        const std::string quiet = "ffmpeg -hide_banner -loglevel error -y ";
        std::string a = quiet + "-f lavfi -i testsrc=size=64x36:rate=30 -t 1 -pix_fmt yuv420p '" +
                        out.moving + "'";
        // Two 64x18 colour sources are stacked into one 64x36 picture, with the first input, red,
        // on top. At 30 fps, 0.5 s gives 15 frames. The single quotes keep the shell from reading
        // the semicolons and brackets of the filter.
        std::string b = quiet +
                        "-f lavfi -i 'color=c=red:s=64x18:r=30[a];color=c=blue:s=64x18:r=30[b];"
                        "[a][b]vstack' -t 0.5 -pix_fmt yuv420p '" +
                        out.halves + "'";
        if (std::system(a.c_str()) != 0 || std::system(b.c_str()) != 0)
            out.missingTool = "ffmpeg could not encode the test videos";
        return out;
    }();
    return v;
}

class VideoPlayerTest : public HarnessTest {
protected:
    static void TearDownTestSuite() {
        std::error_code ec;
        if (!MadeVideos().dir.empty()) std::filesystem::remove_all(MadeVideos().dir, ec);
    }
    // A skip raised in SetUp keeps the test body from running, so the tests can use the video
    // paths without checking them again.
    void SetUp() override {
        HarnessTest::SetUp();
        if (!MadeVideos().missingTool.empty()) GTEST_SKIP() << MadeVideos().missingTool;
    }
    // A player on a new object, not playing by itself, counting its ends.
    VideoPlayer& MakePlayer(const std::string& url) {
        auto& player = GameObject::Create("Screen").AddComponent<VideoPlayer>();
        player.playOnAwake = false;
        player.SetUrl(url);
        // End times are stored relative to started, so a test that reads endTimes must begin
        // playback through Start, or set started itself first.
        player.loopPointReached.Subscribe([this](VideoPlayer&) {
            ++ends;
            endTimes.push_back(Time::timeAsDouble() - started);
        });
        return player;
    }
    // The clock is read before Play, so started is the moment at which the video is at time 0.
    void Start(VideoPlayer& player) {
        started = Time::timeAsDouble();
        player.Play();
    }
    int ends = 0;
    std::vector<double> endTimes;
    double started = 0;
};

// Steps through the whole 1 s clip and compares the frame index with game time after each step,
// then keeps running to show that the end is not reported twice.
TEST_F(VideoPlayerTest, FramesFollowGameTimeAndTheEndFiresOnce) {
    auto& player = MakePlayer(MadeVideos().moving);
    Start(player);
    ASSERT_TRUE(player.isPlaying());
    EXPECT_EQ(player.width(), 64);
    EXPECT_EQ(player.height(), 36);
    EXPECT_NEAR(player.length(), 1.0, 1e-3);
    EXPECT_NEAR(player.frameRate(), 30.0, 1e-3);
    EXPECT_EQ(player.frame(), 0) << "the first frame is there at once";
    // Four bytes per pixel with no row padding: 64 * 36 * 4 = 9216 bytes.
    ASSERT_EQ(player.frameRGBA().size(), 64u * 36u * 4u);
    ASSERT_NE(player.texture(), nullptr);
    EXPECT_EQ(player.texture()->width(), 64);
    EXPECT_EQ(player.texture()->height(), 36);

    // The frame shown is the last one whose time (index / 30 s) has come.
    while (player.isPlaying()) {
        Step();
        // The step that ends the clip leaves the loop here, and the frame it leaves behind is
        // checked below.
        if (!player.isPlaying()) break;
        const double t = Time::timeAsDouble() - started;
        // At t = 0.5 s, 0.5 * 30 = 15, so frame 15 is due. The 1e-6 keeps a product that rounds to
        // just under a whole number from giving the frame before. The cap is 29 because 30 frames
        // are numbered 0 to 29.
        EXPECT_EQ(player.frame(), std::min(29L, static_cast<long>(std::floor(t * 30 + 1e-6))))
            << "at " << t << " s";
        // Ends the test if the player never stops, since the loop has no other limit.
        ASSERT_LT(t, 2.0) << "never ended";
    }
    ASSERT_EQ(ends, 1);
    // The event belongs to the first game frame at or after 1.0 s: never early, and less than one
    // frame late.
    EXPECT_GE(endTimes[0], 1.0);
    EXPECT_LT(endTimes[0], 1.0 + Frame);
    EXPECT_EQ(player.frame(), 29) << "the last frame stays";

    RunFor(1.0f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.frameRGBA().empty());
}

TEST_F(VideoPlayerTest, PixelsAreRgbaBottomRowFirstAndMatchTheTexture) {
    auto& player = MakePlayer(MadeVideos().halves);
    Start(player);
    auto rgba = player.frameRGBA();
    ASSERT_EQ(rgba.size(), 64u * 36u * 4u);
    // Byte offset of a pixel, with row 0 at the bottom. For (10, 4) it is (4 * 64 + 10) * 4 =
    // 1064.
    auto at = [&](int x, int y) { return &rgba[(static_cast<size_t>(y) * 64 + x) * 4]; };
    // Rows 0 to 17 are blue and 18 to 35 red. Rows 4 and 31 lie well inside their halves, away
    // from the edge where lossy encoding blends the colours, and the loose limits below allow for
    // small colour shifts.
    const uint8_t* bottom = at(10, 4);
    const uint8_t* top = at(10, 31);
    EXPECT_GT(bottom[2], 200) << "blue at the bottom";
    EXPECT_LT(bottom[0], 60);
    EXPECT_GT(top[0], 200) << "red at the top";
    EXPECT_LT(top[2], 60);
    EXPECT_EQ(top[3], 255);
    Color32 px = player.texture()->GetPixel32(10, 31);
    EXPECT_EQ(px.r, top[0]);
    EXPECT_EQ(px.b, top[2]);
}

TEST_F(VideoPlayerTest, PicturesChangeAsTheVideoPlays) {
    auto& player = MakePlayer(MadeVideos().moving);
    Start(player);
    // Both pictures are copied into vectors, so the comparison holds even if the player reuses its
    // pixel buffer.
    std::vector<uint8_t> first(player.frameRGBA().begin(), player.frameRGBA().end());
    RunFor(0.5f);
    std::vector<uint8_t> later(player.frameRGBA().begin(), player.frameRGBA().end());
    EXPECT_NE(first, later);
    // Half a second at 30 fps makes about 15 frames due, so more than 10 leaves some slack.
    EXPECT_GT(player.framesShown(), 10);
}

TEST_F(VideoPlayerTest, LoopingRestartsAndFiresAtEveryEnd) {
    auto& player = MakePlayer(MadeVideos().halves);
    player.isLooping = true;
    Start(player);
    // In 1.6 s the 0.5 s clip ends at about 0.5, 1.0 and 1.5 s, and is then about 0.1 s into its
    // fourth pass.
    RunFor(1.6f);
    EXPECT_TRUE(player.isPlaying());
    ASSERT_EQ(ends, 3);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(endTimes[i], 0.5 * (i + 1), Frame + 1e-6) << i;
    // The position must equal the elapsed time modulo the clip length, so the part of a step that
    // runs past an end has to carry into the next pass. Restarting from exactly 0 each time would
    // let the video drift behind game time.
    const double inLoop = std::fmod(Time::timeAsDouble() - started, 0.5);
    EXPECT_NEAR(player.time(), inLoop, 1e-6);
    EXPECT_EQ(player.frame(), static_cast<long>(std::floor(inLoop * 30 + 1e-6)));
}

TEST_F(VideoPlayerTest, PauseAndTimeScaleZeroHoldTheFrame) {
    auto& player = MakePlayer(MadeVideos().moving);
    Start(player);
    RunFor(0.3f);
    player.Pause();
    const long frame = player.frame();
    EXPECT_TRUE(player.isPaused());
    EXPECT_FALSE(player.isPlaying());
    RunFor(2.0f);
    EXPECT_EQ(player.frame(), frame);
    EXPECT_EQ(ends, 0);

    player.Play();
    EXPECT_TRUE(player.isPlaying());
    // Unlike Pause, this leaves the player playing. The frame holds because game time itself
    // stands still.
    Time::SetTimeScale(0);
    RunFor(1.0f);
    EXPECT_EQ(player.frame(), frame);
    Time::SetTimeScale(1);
    // The counted time is 0.3 + 0.8 = 1.1 s, just past the end of the 1 s clip, so exactly one end
    // is due.
    RunFor(0.8f);
    EXPECT_EQ(ends, 1) << "the paused and held time did not count";
}

// One oversized tick makes more frames due than the player may decode in one go. It has to show
// the newest frame it reached and make up the rest over the following steps.
TEST_F(VideoPlayerTest, FallingBehindSkipsFramesInsteadOfStalling) {
    auto& player = MakePlayer(MadeVideos().moving);
    Start(player);
    Engine::Tick(0.6f);  // one long frame: 18 frames are due
    // The frame decoded ahead during Play, then at most MaxDecodesPerFrame more.
    EXPECT_EQ(player.frame(), 1 + VideoPlayer::MaxDecodesPerFrame);
    EXPECT_EQ(player.framesShown(), 2) << "only the last decoded frame is converted";
    // Ordinary steps add little new time, so the decode allowance of each one eats into the
    // backlog. The total must stay under 1 s, because the expected index below has no cap at the
    // last frame.
    for (int i = 0; i < 6; ++i) Step();
    const double t = Time::timeAsDouble() - started;
    EXPECT_EQ(player.frame(), static_cast<long>(std::floor(t * 30 + 1e-6))) << "caught up";
}

TEST_F(VideoPlayerTest, UnplayableFilesLogOneErrorAndEndOnTheNextFrame) {
    const std::string dir = harness().dataDir();
    // The fixed seed gives the same noise bytes in every run.
    std::mt19937 rng(3);
    std::vector<uint8_t> noise(8192);
    for (auto& b : noise) b = static_cast<uint8_t>(rng());
    testing_harness::WriteBytes(dir + "/noise.mp4", noise);
    testing_harness::WriteBytes(dir + "/empty.mp4", {});
    // A valid sound file under a video name: it can be read but holds no pictures.
    testing_harness::WriteWav(dir + "/sound.mp4", testing_harness::Tone(800, 1, 8000), 1, 8000);

    struct Case {
        const char* label;
        std::string url;
        bool loop;
    };
    // Each case must log one error and raise one end event. The looping cases show that isLooping
    // does not make a failed file retry or report its end again.
    const std::vector<Case> cases = {
        {"missing", dir + "/SplashScreenVideo.mp4", false},
        {"missing, looping", dir + "/Other.mp4", true},
        {"random bytes", dir + "/noise.mp4", false},
        {"empty file", dir + "/empty.mp4", true},
        {"sound without pictures", dir + "/sound.mp4", false},
        {"network URL", "http://127.0.0.1:9/video.mp4", false},
        {"no file set", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The counter and the log are shared by all cases, so both start afresh for each one.
        ends = 0;
        log().Clear();
        auto& player = MakePlayer(c.url);
        player.isLooping = c.loop;
        player.Play();
        EXPECT_FALSE(player.isPlaying());
        EXPECT_EQ(log().Count(LogLevel::Error), 1);
        // With no file set there is no name to look for. In the other cases the single error must
        // quote the path.
        if (!c.url.empty()) {
            EXPECT_EQ(log().Count(LogLevel::Error, "'" + c.url + "'"), 1);
        }
        EXPECT_EQ(ends, 0) << "reported on the next frame, not inside Play";
        Step();
        EXPECT_EQ(ends, 1);
        // Extra frames would reveal a repeated event or a second error.
        RunFor(0.5f);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(log().Count(LogLevel::Error), 1);
        Destroy(player.gameObject());
    }
}

TEST_F(VideoPlayerTest, PlayOnAwakeWaitsForTheEndOfTheFrame) {
    auto& autoPlay = GameObject::Create("Auto").AddComponent<VideoPlayer>();
    // The file is set after the component was added and is still picked up, because automatic
    // playback is not started inside AddComponent.
    autoPlay.SetUrl(MadeVideos().halves);
    auto& switchedOff = GameObject::Create("Manual").AddComponent<VideoPlayer>();
    switchedOff.SetUrl(MadeVideos().halves);
    switchedOff.playOnAwake = false;  // as a Start on the first frame would
    EXPECT_FALSE(autoPlay.isPlaying());
    // Both players go through the same frame, and the flag as it stands by then decides which one
    // starts.
    Step();
    EXPECT_TRUE(autoPlay.isPlaying());
    EXPECT_FALSE(switchedOff.isPlaying());
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(VideoPlayerTest, ChangingTheFileOrDisablingStops) {
    auto& player = MakePlayer(MadeVideos().moving);
    Start(player);
    RunFor(0.2f);
    player.SetUrl(MadeVideos().halves);
    EXPECT_FALSE(player.isPlaying());
    // A frame index of 0 and a length of 0.5 s show that the second file was opened, not the first
    // one resumed.
    Start(player);
    EXPECT_EQ(player.frame(), 0);
    EXPECT_NEAR(player.length(), 0.5, 1e-3);
    player.gameObject().SetActive(false);
    EXPECT_FALSE(player.isPlaying());
    // Neither changing the file nor disabling the object counts as reaching the end.
    EXPECT_EQ(ends, 0);
}

TEST_F(VideoPlayerTest, ClonesCopyTheSettings) {
    auto& tpl = GameObject::CreateTemplate("Screen");
    auto& original = tpl.AddComponent<VideoPlayer>();
    original.SetUrl(MadeVideos().halves);
    original.isLooping = true;
    original.playOnAwake = false;
    original.renderMode = VideoRenderMode::RenderTexture;
    auto& clone = *Instantiate(tpl).GetComponent<VideoPlayer>();
    EXPECT_EQ(clone.url(), MadeVideos().halves);
    EXPECT_TRUE(clone.isLooping);
    EXPECT_FALSE(clone.playOnAwake);
    EXPECT_EQ(clone.renderMode, VideoRenderMode::RenderTexture);
    // Runs a frame in which playOnAwake could take effect, to show that the clone acts on the
    // copied setting as well as storing it.
    Step();
    EXPECT_FALSE(clone.isPlaying());
}

// A player on the camera's object in far-plane mode fills the view behind the
// world: red over blue as in the file, with a sprite drawn on top of it.
TEST_F(VideoPlayerTest, FarPlaneVideoFillsTheCameraViewBehindTheWorld) {
    // The other tests here do without a renderer, so this one adds the module if none exists yet.
    if (!Renderer::instance()) Engine::AddModule(std::make_unique<Renderer>());
    ASSERT_TRUE(Renderer::instance()->ok()) << "no headless graphics device";
    auto& camObject = GameObject::Create("Main Camera");
    camObject.SetTag("MainCamera");
    camObject.transform().SetPosition({0, 0, -10});
    auto& cam = camObject.AddComponent<Camera>();
    cam.SetOrthographicSize(7.2f);
    // Green appears in neither the video nor the white sprite, so a green pixel means that the
    // camera's clear colour is showing.
    cam.SetBackgroundColor(Color(0, 1, 0, 1));
    auto& player = camObject.AddComponent<VideoPlayer>();
    player.playOnAwake = false;
    player.renderMode = VideoRenderMode::CameraFarPlane;
    player.SetUrl(MadeVideos().halves);
    auto& front = GameObject::Create("Front");
    front.AddComponent<SpriteRenderer>(Sprite::RoundedRect(100, 100, 1, Color::white()));

    // A failed capture fails the expectation and yields a clear colour, so a missing frame is not
    // dereferenced. Rows count from the bottom: y = 700 is near the top of the view and y = 20
    // near the bottom.
    auto pixel = [&](int x, int y) {
        auto frame = Renderer::instance()->CaptureFrame();
        EXPECT_TRUE(frame);
        return frame ? frame->GetPixel(x, y) : Color::clear();
    };
    Step();
    EXPECT_NEAR(pixel(40, 700).g, 1, 0.05f) << "before it plays the camera clears as usual";
    player.Play();
    for (int i = 0; i < 3; ++i) Step();
    const Color top = pixel(40, 700), bottom = pixel(40, 20), middle = pixel(640, 360);
    EXPECT_GT(top.r, 0.8f);
    EXPECT_LT(top.b, 0.2f);
    EXPECT_GT(bottom.b, 0.8f);
    EXPECT_LT(bottom.r, 0.2f);
    // White sums to 3 over the three channels, while the red or blue of the video alone gives
    // about 1.
    EXPECT_GT(middle.r + middle.g + middle.b, 2.8f) << "the sprite is drawn over the video";
}

}  // namespace

namespace {

// A player opening its file in the background, recording its ends.
struct BackgroundPlayer {
    VideoPlayer* player = nullptr;
    std::vector<double> ends;
};

// Adds a second player with its own list of ends, so a test can compare a background open with an
// ordinary one from MakePlayer.
class BackgroundOpenTest : public VideoPlayerTest {
protected:
    // The fixture keeps one record. Another call replaces the player pointer but leaves the old
    // ends in place, so a test that calls this repeatedly must clear them itself. The pointer does
    // not own the player and must not be used after its object is destroyed.
    BackgroundPlayer& MakeBackgroundPlayer(const std::string& url) {
        auto& player = GameObject::Create("Background").AddComponent<VideoPlayer>();
        player.playOnAwake = false;
        player.openInBackground = true;
        player.SetUrl(url);
        background.player = &player;
        player.loopPointReached.Subscribe(
            [this](VideoPlayer&) { background.ends.push_back(Time::timeAsDouble() - started); });
        return background;
    }
    BackgroundPlayer background;
};

TEST_F(BackgroundOpenTest, ShowsTheFramesAndTheEndOfAPlayerOpenedAtPlay) {
    auto& atPlay = MakePlayer(MadeVideos().moving);
    VideoPlayer& opening = *MakeBackgroundPlayer(MadeVideos().moving).player;
    // Both players begin at the same game time, so the one start time serves both and their frames
    // and ends can be compared directly.
    Start(atPlay);
    opening.Play();
    EXPECT_TRUE(opening.isPlaying());
    EXPECT_TRUE(opening.isOpening());
    EXPECT_EQ(opening.texture(), nullptr) << "nothing is shown before the open ends";
    EXPECT_EQ(opening.frame(), -1);

    // The two extra frames take the run past the grace period, after which the player waits for
    // the open to finish. The checks below therefore do not depend on how fast the disk or decoder
    // is.
    RunFor(static_cast<float>(VideoPlayer::BackgroundOpenGrace) + 2 * Frame);
    EXPECT_FALSE(opening.isOpening()) << "waited for once the grace is over";
    ASSERT_NE(opening.texture(), nullptr);
    EXPECT_EQ(opening.width(), 64);
    EXPECT_NEAR(opening.length(), 1.0, 1e-3);
    RunFor(0.2f);  // frames skipped while opening are caught up
    EXPECT_EQ(opening.frame(), atPlay.frame()) << "the time counts from Play";
    const auto shown = opening.frameRGBA();
    const auto reference = atPlay.frameRGBA();
    // The form with both end iterators also compares the lengths, so a shorter picture cannot
    // pass.
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), reference.begin(), reference.end()));

    ASSERT_TRUE(RunUntil([&] { return ends == 1 && background.ends.size() == 1; }, 2.0f));
    // Exact equality is intended: both ends must fall in the same game frame and so read the same
    // clock value.
    EXPECT_DOUBLE_EQ(background.ends[0], endTimes[0]) << "the end comes when it would have";
    EXPECT_FALSE(opening.isPlaying());
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(BackgroundOpenTest, AFileThatCannotPlayIsReportedOnceAfterTheOpen) {
    const std::string dir = harness().dataDir();
    testing_harness::WriteBytes(dir + "/empty.mp4", {});
    for (const std::string& url : {dir + "/missing.mp4", dir + "/empty.mp4"}) {
        SCOPED_TRACE(url);
        log().Clear();
        background.ends.clear();
        VideoPlayer& opening = *MakeBackgroundPlayer(url).player;
        // Set by hand because the shared record measures its ends from this moment.
        started = Time::timeAsDouble();
        opening.Play();
        EXPECT_EQ(log().Count(LogLevel::Error), 0) << "not known before the open ends";
        // The open ends at no fixed frame, so the test waits for the event, for up to one second.
        ASSERT_TRUE(RunUntil([&] { return !background.ends.empty(); }, 1.0f));
        EXPECT_FALSE(opening.isPlaying());
        EXPECT_EQ(log().Count(LogLevel::Error, "'" + url + "'"), 1);
        RunFor(0.5f);
        EXPECT_EQ(background.ends.size(), 1u);
        EXPECT_EQ(log().Count(LogLevel::Error), 1);
        Destroy(opening.gameObject());
        // Runs a frame after Destroy, before the next case makes its own player.
        Step();
    }
}

// Abandons an open while it is under way, first with Stop and then by destroying the object. A
// late result must not bring up a picture, an end event or an error.
TEST_F(BackgroundOpenTest, StoppingOrDestroyingWhileOpeningDropsTheOpen) {
    VideoPlayer& stopped = *MakeBackgroundPlayer(MadeVideos().moving).player;
    stopped.Play();
    stopped.Stop();
    EXPECT_FALSE(stopped.isPlaying());
    EXPECT_FALSE(stopped.isOpening());
    // Gives the abandoned open time to finish, so that a result still being delivered would show
    // up in the checks below.
    RunFor(0.5f);
    EXPECT_TRUE(background.ends.empty());
    EXPECT_EQ(stopped.texture(), nullptr) << "the dropped open shows nothing";

    auto& destroyed = GameObject::Create("Gone").AddComponent<VideoPlayer>();
    destroyed.playOnAwake = false;
    destroyed.openInBackground = true;
    destroyed.SetUrl(MadeVideos().moving);
    destroyed.Play();
    // Destroyed in the same frame as Play, with no step in between, so that the object goes away
    // while its open may still be running.
    Destroy(destroyed.gameObject());
    RunFor(0.5f);
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

}  // namespace
