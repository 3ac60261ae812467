// The egg tapping game's templates: seven pastel eggs with a letter label,
// their broken shells, seven birds, and the scroll that rises out of its
// wooden box as the birds land on it, over a sunny meadow.
//
//   y  2.2   perches, x = 9, 7.4, 5.8, 4.2, 2.6 (the birds' flight)
//   y -3.8   the scroll's roll (x 2 .. 9.6), rising 0.8 per bird, 1.5 at the fifth
//   y -4.6   the row of eggs, x = -11.1 .. -0.6, on the grass
// Eggs enter from the left (eggs 0-1), from below (2-3) and from the right.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "minigames/egg/Bird.h"
#include "minigames/egg/BirdGameLoader.h"
#include "minigames/egg/Egg.h"
#include "minigames/egg/EggGame.h"
#include "minigames/egg/Manager.h"
#include "minigames/egg/Scroll.h"
#include "minigames/shared/look/FlatTiles.h"
#include "minigames/shared/look/StarTemplate.h"
#include "minigames/shared/look/TemplateParts.h"

namespace content {
namespace {

engine::Ref<engine::GameObject> g_eggGame;

// Physics layers of the game's pieces: birds touch only the scroll.
constexpr int EggLayer = 8;
constexpr int BirdLayer = 9;
constexpr int ScrollLayer = 10;

constexpr float RowY = -4.6f;
constexpr float RowLeft = -11.1f;
constexpr float RowStep = 1.75f;
constexpr engine::Vector3 ScrollStart{5.8f, -3.8f, 0};

const std::array<engine::Color, 7> EggColours{
    engine::Color::FromBytes(255, 150, 180), engine::Color::FromBytes(130, 200, 255),
    engine::Color::FromBytes(150, 235, 130), engine::Color::FromBytes(255, 220, 90),
    engine::Color::FromBytes(200, 160, 255), engine::Color::FromBytes(255, 175, 110),
    engine::Color::FromBytes(110, 230, 210)};

// Birds that fly (their pictures face left; they fly to the right, so flipped).
const std::array<const char*, 7> BirdEmoji{"\xF0\x9F\x90\xA4",              // baby chick
                                           "\xF0\x9F\x90\xA6",              // bird
                                           "\xF0\x9F\xA6\x9C",              // parrot
                                           "\xF0\x9F\x90\xA5",              // front-facing chick
                                           "\xF0\x9F\x95\x8A\xEF\xB8\x8F",  // dove
                                           "\xF0\x9F\xA6\x86",              // duck
                                           "\xF0\x9F\xA6\x89"};             // owl

// Egg pictures drawn in light greys so that a renderer's colour tints them:
// an egg (pointier at the top, shaded towards the lower right, a few
// speckles) and the lower half of one broken along a zigzag.
constexpr int EggWidth = 170;
constexpr int EggHeight = 214;

float EggEdge(float xn, float yn) {
    // < 0 inside: an ellipse narrowing towards the top.
    const float half = 1.0f - 0.16f * std::max(0.0f, yn);
    return (xn * xn) / (half * half) + yn * yn - 1.0f;
}

std::shared_ptr<engine::Sprite> EggPicture(bool shell) {
    const int top = shell ? EggHeight * 11 / 20 : EggHeight;  // the shell keeps the lower rows
    auto texture = engine::Texture2D::Create(EggWidth, top);
    std::vector<engine::Color32>& px = texture->mutablePixels();
    const std::array<std::array<float, 3>, 5> specks{{{-0.35f, 0.35f, 0.07f},
                                                      {0.3f, 0.05f, 0.06f},
                                                      {-0.1f, -0.45f, 0.08f},
                                                      {0.42f, -0.5f, 0.05f},
                                                      {0.05f, 0.6f, 0.05f}}};
    for (int y = 0; y < top; ++y) {
        for (int x = 0; x < EggWidth; ++x) {
            const float xn = (x + 0.5f) / EggWidth * 2 - 1;
            const float yn = (y + 0.5f) / EggHeight * 2 - 1;
            const float edge = EggEdge(xn, yn);
            // Soft edge over about a pixel and a half.
            float alpha = std::clamp(-edge * EggWidth / 3.0f, 0.0f, 1.0f);
            if (shell) {
                const float tooth =
                    std::fabs(std::fmod(xn * 4 + 8.5f, 2.0f) - 1.0f);  // 0..1 zigzag
                const float cut = 0.02f + 0.16f * tooth;
                alpha *= std::clamp((cut - yn) * EggHeight / 3.0f, 0.0f, 1.0f);
            }
            float light = 1.0f - 0.12f * std::clamp(0.6f * xn - 0.8f * yn + 0.3f, 0.0f, 1.0f);
            for (const auto& s : specks)
                if (std::hypot(xn - s[0], yn - s[1]) < s[2]) light *= 0.82f;
            const auto v = static_cast<uint8_t>(255 * light);
            px[static_cast<size_t>(y) * EggWidth + static_cast<size_t>(x)] = {
                v, v, v, static_cast<uint8_t>(255 * alpha)};
        }
    }
    texture->Apply();
    return engine::Sprite::Create(texture);
}

engine::GameObject& EggTemplate(int i, const std::shared_ptr<engine::Sprite>& egg) {
    engine::GameObject& root = engine::GameObject::CreateTemplate("Egg_" + std::to_string(i));
    root.SetLayer(EggLayer);
    Picture(root, egg, "Default", 10, EggColours[static_cast<size_t>(i)]);
    engine::GameObject& shine = Child(root, "Shine", {-0.38f, 0.45f, 0});
    shine.transform().SetLocalScale({0.7f, 1.0f, 1});
    Picture(shine, engine::Sprite::Circle(34, engine::Color(1, 1, 1, 0.75f)), "Default", 11);
    auto& collider = root.AddComponent<engine::CircleCollider2D>();
    collider.SetRadius(0.9f);
    root.AddComponent<egg::Egg>().eggNumber = i;
    engine::GameObject& labelObject = Child(root, "Label", {0, -0.12f, 0});
    auto& label = labelObject.AddComponent<engine::TextMesh>();
    label.SetText("");  // blank eggs keep it; the game writes the letter into the others
    label.SetFontSize(130);
    label.SetColor(engine::Color::FromBytes(90, 40, 120));
    label.SetSortingLayerName("Default");
    label.SetSortingOrder(11);
    return root;
}

engine::GameObject& ShellTemplate(int i, const std::shared_ptr<engine::Sprite>& shell) {
    engine::GameObject& root = engine::GameObject::CreateTemplate("BrokenEgg_" + std::to_string(i));
    Picture(root, shell, "Default", 9, EggColours[static_cast<size_t>(i)]);
    return root;
}

engine::GameObject& BirdTemplate(int i) {
    engine::GameObject& root = engine::GameObject::CreateTemplate("Bird_" + std::to_string(i));
    root.SetLayer(BirdLayer);
    auto& picture = Picture(root, engine::Sprite::FromEmoji(BirdEmoji[static_cast<size_t>(i)], 240),
                            "Default", 30);
    picture.SetFlipX(true);
    auto& body = root.AddComponent<engine::Rigidbody2D>();
    body.SetGravityScale(0);  // hovers until it is let fall
    body.SetConstraints(engine::RigidbodyConstraints2D::FreezePositionX |
                        engine::RigidbodyConstraints2D::FreezeRotation);
    auto& collider = root.AddComponent<engine::CircleCollider2D>();
    collider.SetRadius(1.0f);
    collider.SetBounciness(0);
    collider.SetEnabled(false);  // the bird switches it on when it falls
    root.AddComponent<egg::Bird>();
    return root;
}

engine::TemplateBuild BuildBackground(engine::GameObject& parent) {
    // Top edge at y -4.2; wide and deep enough for the view of a 20:9 phone
    // (x ±16) and of a 4:3 tablet (y down to -9.6).
    AddFlatTiles(parent, "Meadow", {0, -7.4f, 0}, {36, 6.4f},
                 engine::Color::FromBytes(120, 205, 95), "Background", 0);
    co_await engine::BuildPiece{};
    engine::GameObject& sun = Child(parent, "Sun", {-7.6f, 5.3f, 0});
    Picture(sun, engine::Sprite::FromEmoji("\xE2\x98\x80\xEF\xB8\x8F", 220), "Background", 1);
    co_await engine::BuildPiece{};
    const std::array<engine::Vector3, 3> clouds{
        {{-2.5f, 5.6f, 0}, {3.5f, 4.9f, 0}, {10.5f, 5.9f, 0}}};
    for (size_t c = 0; c < clouds.size(); ++c) {
        engine::GameObject& cloud = Child(parent, "Cloud", clouds[c]);
        Picture(cloud, engine::Sprite::FromEmoji("\xE2\x98\x81\xEF\xB8\x8F", c == 1 ? 160 : 200),
                "Background", 1);
        co_await engine::BuildPiece{};
    }
    const std::array<engine::Vector3, 4> flowers{
        {{-12.2f, -6.5f, 0}, {-6.8f, -6.7f, 0}, {-1.2f, -6.5f, 0}, {11.8f, -6.4f, 0}}};
    for (const engine::Vector3& at : flowers) {
        engine::GameObject& flower = Child(parent, "Flower", at);
        Picture(flower, engine::Sprite::FromEmoji("\xF0\x9F\x8C\xBC", 90), "Background", 2);
    }
    co_return &parent;
}

engine::TemplateBuild BuildScroll(engine::GameObject& game, egg::Manager& manager) {
    engine::GameObject& scroll = Child(game, "Scroll", ScrollStart);
    scroll.SetLayer(ScrollLayer);
    auto& collider = scroll.AddComponent<engine::BoxCollider2D>();
    collider.SetSize({7.6f, 0.6f});
    collider.SetBounciness(0);
    scroll.AddComponent<egg::Scroll>();
    // Child 0: the roll the birds land on; child 1: the parchment hanging
    // from it; child 2: the letter on the parchment.
    engine::GameObject& roll = Child(scroll, "Roll");
    Picture(roll, engine::Sprite::RoundedRect(780, 64, 32, engine::Color::FromBytes(200, 140, 80)),
            "Default", 5);
    co_await engine::BuildPiece{};
    engine::GameObject& sheet = Child(scroll, "Sheet", {0, -3.0f, 0});
    Picture(sheet,
            engine::Sprite::RoundedRect(700, 600, 24, engine::Color::FromBytes(255, 244, 214)),
            "Default", 4);
    co_await engine::BuildPiece{};
    engine::GameObject& letter = Child(scroll, "Letter", {0, -2.1f, 0});
    Picture(letter, nullptr, "Default", 6);
    manager.scroll = scroll;

    // The box the scroll rises out of, drawn in front of it. It reaches below
    // the view of a 4:3 screen (y -9.6) so that it hides the whole parchment.
    engine::GameObject& box = Child(game, "Scroll Down", {ScrollStart.x, -7.3f, 0});
    Picture(box, engine::Sprite::RoundedRect(820, 630, 36, engine::Color::FromBytes(160, 100, 60)),
            "Default", 7);
    co_await engine::BuildPiece{};
    engine::GameObject& band = Child(box, "Band", {0, 2.75f, 0});
    Picture(band, engine::Sprite::RoundedRect(840, 60, 30, engine::Color::FromBytes(120, 70, 40)),
            "Default", 8);
    co_return &game;
}

}  // namespace

engine::TemplateBuild EggGameTemplate() {
    if (g_eggGame) co_return g_eggGame.get();

    engine::LayerMask::SetLayerName(EggLayer, "Egg");
    engine::LayerMask::SetLayerName(BirdLayer, "Bird");
    engine::LayerMask::SetLayerName(ScrollLayer, "Scroll");

    engine::GameObject& root = engine::GameObject::CreateTemplate("EggGame");
    DecodeClipsAhead(root,
                     {"taptheeggs_instruction", "taptheeggs_eggcracking", "taptheeggs_birdchirping",
                      "taptheeggs_scroll", "try_again", "victory_2"});
    co_await engine::BuildPiece{};
    auto& loader = root.AddComponent<egg::BirdGameLoader>();
    loader.birdLayer = BirdLayer;
    loader.scrollLayer = ScrollLayer;
    co_await BuildBackground(root);

    engine::GameObject& game = Child(root, "Game");
    auto& manager = game.AddComponent<egg::Manager>();
    manager.spawnStar = StarTemplate();
    co_await engine::BuildPiece{};

    const std::shared_ptr<engine::Sprite> eggPicture = EggPicture(false);
    co_await engine::BuildPiece{};
    const std::shared_ptr<engine::Sprite> shellPicture = EggPicture(true);
    co_await engine::BuildPiece{};
    for (int i = 0; i < egg::Manager::EggCount; ++i) {
        manager.eggs.emplace_back(EggTemplate(i, eggPicture));
        manager.brokenEggs.emplace_back(ShellTemplate(i, shellPicture));
        manager.birds.emplace_back(BirdTemplate(i));
        manager.positions.push_back({RowLeft + RowStep * static_cast<float>(i), RowY, 0});
        co_await engine::BuildPiece{};
    }
    manager.eggPosOutside = {{-15.0f, RowY, 0}, {-6.0f, -9.5f, 0}, {15.0f, RowY, 0}};
    // Every letter is kept, one is shown per game: the others need no pixels
    // until then (a letter's text renders again the same when first drawn).
    for (char c = 'A'; c <= 'Z'; ++c) {
        std::shared_ptr<engine::Sprite> letter =
            engine::Sprite::FromText(std::string(1, c), 280, engine::Color::FromBytes(200, 40, 90));
        if (letter)
            if (const engine::Texture2D* t = letter->texture()->asTexture2D())
                t->ReleaseRemakeablePixels();
        manager.alphabets.push_back(std::move(letter));
        co_await engine::BuildPiece{};
    }
    co_await BuildScroll(game, manager);

    g_eggGame = engine::Ref<engine::GameObject>(root);
    co_return &root;
}

}  // namespace content
