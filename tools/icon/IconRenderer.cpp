// Renders the game's desktop icon with the game's own engine, headless: a
// capital A in Andika on a rounded sunny square with a small dinosaur, drawn
// once per icon size so that every size is sharp (no scaling of one bitmap).
//
//     icon-render --out DIR --sizes 16,32,48,64,128,256,512
// writes DIR/<N>x<N>/apps/com.alphabetgame.letters.png for each size;
//     icon-render --out DIR --sizes 256 --letter B --file b.png
// writes DIR/b.png only: the sample app icons of the promotion test server.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using namespace engine;

constexpr const char* IconName = "com.alphabetgame.letters.png";

GameObject& Picture(const std::string& name, std::shared_ptr<Sprite> sprite, Vector3 at, int order,
                    float scale) {
    auto& go = GameObject::Create(name);
    auto& r = go.AddComponent<SpriteRenderer>();
    r.SetSprite(std::move(sprite));
    r.SetSortingOrder(order);
    go.transform().SetPosition(at);
    go.transform().SetLocalScale({scale, scale, 1});
    return go;
}

// The icon fills a square view 2 world units high; pictures are made at a
// pixel size matching the icon so small sizes stay crisp.
void BuildIcon(int size, const std::string& letter) {
    auto& cam = GameObject::Create("Main Camera");
    auto& c = cam.AddComponent<Camera>();
    c.SetOrthographicSize(1);
    c.SetBackgroundColor(Color{0, 0, 0, 0});
    cam.transform().SetPosition({0, 0, -10});

    // Sprites are 100 pixels per world unit; the view is `size` pixels for 2
    // world units, so this scale shows every sprite pixel as one icon pixel.
    const float s = 200.0f / static_cast<float>(size);
    const int square = size * 15 / 16;
    const int radius = std::max(2, size / 5);
    // Each letter gets its own tile colour, so sample icons tell apart.
    const Color tiles[] = {Color::FromBytes(255, 196, 61), Color::FromBytes(120, 205, 90),
                           Color::FromBytes(255, 140, 150), Color::FromBytes(176, 132, 255)};
    const Color tile = tiles[static_cast<unsigned char>(letter[0] - 'A') % 4];
    Picture("Tile", Sprite::RoundedRect(square, square, radius, tile), {0, 0, 0}, 1, s);
    const int inner = size * 12 / 16;
    Picture("Sky",
            Sprite::RoundedRect(inner, inner, std::max(2, radius * 3 / 4),
                                Color::FromBytes(120, 200, 255)),
            {0, 0, 0}, 2, s);
    Picture("Letter",
            Sprite::FromText(letter, std::max(8, size * 3 / 4), Color::FromBytes(230, 57, 70)),
            {size >= 48 ? -0.12f : 0.0f, 0.05f, 0}, 4, s);
    if (size >= 48)
        Picture("Dino", Sprite::FromEmoji("\xF0\x9F\xA6\x95", std::max(16, size / 3)),
                {0.52f, -0.5f, 0}, 5, s);
}

std::vector<int> ParseSizes(const std::string& text) {
    std::vector<int> sizes;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        char* end = nullptr;
        long v = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end != '\0' || v < 16 || v > 1024) return {};
        sizes.push_back(static_cast<int>(v));
    }
    return sizes;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, sizesText = "16,32,48,64,128,256,512", letter = "A", file;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--out")
            out = argv[i + 1];
        else if (a == "--sizes")
            sizesText = argv[i + 1];
        else if (a == "--letter")
            letter = argv[i + 1];
        else if (a == "--file")
            file = argv[i + 1];
    }
    std::vector<int> sizes = ParseSizes(sizesText);
    const bool letterOk = letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'Z';
    if (out.empty() || sizes.empty() || !letterOk || (!file.empty() && sizes.size() != 1)) {
        std::fprintf(stderr,
                     "usage: icon-render --out DIR [--sizes 16,32,...] (16 to 1024)"
                     " [--letter A-Z] [--file NAME with one size]\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    for (int size : sizes) {
        Engine::Boot();
        Screen::ReportSize(size, size);  // headless frames take the screen's size
        RendererOptions options;
        options.window.width = size;
        options.window.height = size;
        options.window.headless = true;
        Engine::AddModule(std::make_unique<Renderer>(options));
        if (!Renderer::instance() || !Renderer::instance()->ok()) {
            std::fprintf(stderr, "icon-render: no offscreen renderer\n");
            return 1;
        }
        BuildIcon(size, letter);
        Engine::Tick(1.0f / 60);
        std::string dir = out;
        std::string name = file;
        if (name.empty()) {
            dir += "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
            name = IconName;
        }
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec || !Renderer::instance()->SaveScreenshotPNG(dir + "/" + name)) {
            std::fprintf(stderr, "icon-render: cannot write %s/%s\n", dir.c_str(), name.c_str());
            return 1;
        }
        Engine::Shutdown();
    }
    return 0;
}
