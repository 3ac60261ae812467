// Renders the splash video with the game's own engine, headless: the
// splash's title animation (flow/SplashTitle.h) over its sky and grass;
// then ffmpeg encodes the frames as H.264.
//
//     splash-render --out SplashScreenVideo.mp4 --frames DIR --ffmpeg /usr/bin/ffmpeg
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/SplashTitle.h"

// Steps the title scene through time at a fixed rate, saves each frame as a numbered PNG and has
// ffmpeg join them into the video. The frames folder is scratch space, emptied at the start and
// removed at the end, so it must hold nothing else. The program's exit status is ffmpeg's once
// encoding begins.
extern char** environ;

namespace {

using namespace engine;

// Fps sets both the engine's step and the rate given to ffmpeg, which keeps the video at the
// animation's speed. Width and height must stay even for yuv420p.
constexpr int Width = 1280, Height = 720, Fps = 30;

void BuildTitleScene() {
    auto& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    auto& c = cam.AddComponent<Camera>();
    // Half the view's height: 14.4 world units over 720 pixels, or 50 pixels per unit.
    c.SetOrthographicSize(7.2f);
    c.SetBackgroundColor(SplashTitle::Sky);
    cam.transform().SetPosition({0, 0, -10});

    auto& grass = GameObject::Create("Grass");
    auto& r = grass.AddComponent<SpriteRenderer>();
    // Sprites have 100 pixels per world unit, hence the factor.
    r.SetSprite(Sprite::RoundedRect(static_cast<int>(SplashTitle::GrassWidth * 100),
                                    static_cast<int>(SplashTitle::GrassHeight * 100), 120,
                                    SplashTitle::Grass));
    r.SetSortingOrder(1);
    grass.transform().SetPosition({0, SplashTitle::GrassY, 0});

    SplashTitle::Build();
}

// No B-frames: the player then holds only the picture shown and its one
// reference while decoding, instead of the frames waiting to be reordered.
int Encode(const std::string& ffmpeg, const std::string& frames, const std::string& out) {
    // Must match the names main gives the frames.
    std::string pattern = frames + "/frame_%03d.png";
    std::string rate = std::to_string(Fps);
    std::vector<std::string> args = {
        ffmpeg,  "-y",   "-loglevel", "error",    "-framerate", rate,         "-i",
        pattern, "-c:v", "libx264",   "-pix_fmt", "yuv420p",    "-preset",    "medium",
        "-crf",  "20",   "-bf",       "0",        "-movflags",  "+faststart", out};
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so args must not change or go away before the
    // spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, ffmpeg.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "splash-render: cannot run %s (install the Debian package ffmpeg)\n",
                     ffmpeg.c_str());
        return 1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // An ffmpeg ended by a signal has no exit status and counts as a failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, frames, ffmpeg = "ffmpeg";
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--out")
            out = argv[i + 1];
        else if (a == "--frames")
            frames = argv[i + 1];
        else if (a == "--ffmpeg")
            ffmpeg = argv[i + 1];
    }
    if (out.empty() || frames.empty()) {
        std::fprintf(stderr, "usage: splash-render --out FILE.mp4 --frames DIR [--ffmpeg PATH]\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::error_code ec;
    // Frames left from a longer run would carry on the numbering and end up in the video.
    std::filesystem::remove_all(frames, ec);
    std::filesystem::create_directories(frames, ec);
    std::filesystem::create_directories(std::filesystem::path(out).parent_path(), ec);

    Engine::Boot();
    RendererOptions options;
    options.window.width = Width;
    options.window.height = Height;
    options.window.headless = true;
    Engine::AddModule(std::make_unique<Renderer>(options));
    if (!Renderer::instance() || !Renderer::instance()->ok()) {
        std::fprintf(stderr, "splash-render: no offscreen renderer\n");
        return 1;
    }
    BuildTitleScene();
    const int count = static_cast<int>(SplashTitle::Seconds * Fps);
    for (int i = 0; i < count; ++i) {
        // The step comes before the picture, so frame 0 shows the animation 1/30 second in.
        Engine::Tick(1.0f / Fps);
        char name[64];
        std::snprintf(name, sizeof name, "/frame_%03d.png", i);
        if (!Renderer::instance()->SaveScreenshotPNG(frames + name)) return 1;
    }
    Engine::Shutdown();
    int rc = Encode(ffmpeg, frames, out);
    // Runs whether or not the encoding worked; rc already holds the result.
    std::filesystem::remove_all(frames, ec);
    return rc;
}
