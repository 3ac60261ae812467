// Renders the splash video with the game's own engine, headless: the title
// letters drop in one by one over a sunny sky with grass, a dinosaur walks
// in and waves, stars pop; then ffmpeg encodes the frames as H.264.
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

#include "engine/animation/Tween.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

extern char** environ;

namespace {

using namespace engine;

constexpr int Width = 1280, Height = 720, Fps = 30;
constexpr float Seconds = 2.5f;

GameObject& Picture(const std::string& name, std::shared_ptr<Sprite> sprite, Vector3 at, int order,
                    float scale = 1) {
    auto& go = GameObject::Create(name);
    auto& r = go.AddComponent<SpriteRenderer>();
    r.SetSprite(std::move(sprite));
    r.SetSortingOrder(order);
    go.transform().SetPosition(at);
    go.transform().SetLocalScale({scale, scale, 1});
    return go;
}

void BuildTitleScene() {
    auto& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    auto& c = cam.AddComponent<Camera>();
    c.SetOrthographicSize(7.2f);
    c.SetBackgroundColor(Color::FromBytes(140, 212, 255));
    cam.transform().SetPosition({0, 0, -10});

    Picture("Grass", Sprite::RoundedRect(2800, 400, 120, Color::FromBytes(120, 205, 90)),
            {0, -7.6f, 0}, 1);
    Picture("Sun", Sprite::FromEmoji("\xE2\x98\x80\xEF\xB8\x8F", 256), {-10.2f, 5.0f, 0}, 2);
    auto& cloud =
        Picture("Cloud", Sprite::FromEmoji("\xE2\x98\x81\xEF\xB8\x8F", 256), {13, 4.6f, 0}, 2);
    Tweens::MoveX(cloud.transform(), 7.5f, Seconds).SetEase(Ease::Linear);

    // The title: each letter drops from above the view, then bounces.
    const char* letters[] = {"A", "B", "C"};
    const Color colours[] = {Color::FromBytes(255, 94, 98), Color::FromBytes(255, 176, 59),
                             Color::FromBytes(80, 160, 255)};
    for (int i = 0; i < 3; ++i) {
        float x = -4.2f + 4.2f * static_cast<float>(i);
        auto& l = Picture(std::string("Letter") + letters[i],
                          Sprite::FromText(letters[i], 420, colours[i]), {x, 11, 0}, 5);
        Tweens::MoveY(l.transform(), 1.2f, 0.6f)
            .SetEase(Ease::OutBounce)
            .SetDelay(0.15f + 0.3f * i);
        Tweens::PunchScale(l.transform(), {0.15f, 0.15f, 0}, 0.4f, 2, 1).SetDelay(0.8f + 0.3f * i);
    }

    // The game's name grows in under the letters.
    auto& name =
        Picture("Name", Sprite::FromText("Alphabet", 150, Color::white()), {0, -2.2f, 0}, 5, 0.01f);
    Tweens::Scale(name.transform(), 1, 0.5f).SetEase(Ease::OutBack).SetDelay(1.2f);

    // The dinosaur walks in from the left and the stars pop around the title.
    auto& dino = Picture("Dino", Sprite::FromEmoji("\xF0\x9F\xA6\x95", 320), {-16, -4.2f, 0}, 6);
    Tweens::MoveX(dino.transform(), -8.5f, 0.9f).SetEase(Ease::OutQuad).SetDelay(0.6f);
    Tweens::PunchRotation(dino.transform(), 8, 0.6f, 3, 1).SetDelay(1.6f);
    auto& rex = Picture("Rex", Sprite::FromEmoji("\xF0\x9F\xA6\x96", 300), {16, -4.4f, 0}, 6);
    rex.GetComponent<SpriteRenderer>()->SetFlipX(true);
    Tweens::MoveX(rex.transform(), 8.8f, 0.9f).SetEase(Ease::OutQuad).SetDelay(0.8f);
    const Vector3 stars[] = {{-7.5f, 4.5f, 0}, {5.4f, 5.4f, 0}, {-0.2f, 5.6f, 0}, {0, -4.6f, 0}};
    for (int i = 0; i < 4; ++i) {
        auto& s = Picture("Star", Sprite::FromEmoji("\xE2\xAD\x90", 160), stars[i], 7, 0.01f);
        Tweens::Scale(s.transform(), 1, 0.35f).SetEase(Ease::OutBack).SetDelay(1.3f + 0.15f * i);
    }
}

// No B-frames: the player then holds only the picture shown and its one
// reference while decoding, instead of the frames waiting to be reordered.
int Encode(const std::string& ffmpeg, const std::string& frames, const std::string& out) {
    std::string pattern = frames + "/frame_%03d.png";
    std::string rate = std::to_string(Fps);
    std::vector<std::string> args = {
        ffmpeg,  "-y",   "-loglevel", "error",    "-framerate", rate,         "-i",
        pattern, "-c:v", "libx264",   "-pix_fmt", "yuv420p",    "-preset",    "medium",
        "-crf",  "20",   "-bf",       "0",        "-movflags",  "+faststart", out};
    std::vector<char*> argv;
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
    const int count = static_cast<int>(Seconds * Fps);
    for (int i = 0; i < count; ++i) {
        Engine::Tick(1.0f / Fps);
        char name[64];
        std::snprintf(name, sizeof name, "/frame_%03d.png", i);
        if (!Renderer::instance()->SaveScreenshotPNG(frames + name)) return 1;
    }
    Engine::Shutdown();
    int rc = Encode(ffmpeg, frames, out);
    std::filesystem::remove_all(frames, ec);
    return rc;
}
