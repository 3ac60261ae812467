// The see-saw case-sorting game's template: the purple dinosaur, the
// see-saw (fulcrum, beam and eight cups, four a side) and the group of
// eight letters (labels on world-space canvases, four to be shown as
// capitals and four as small letters).
//
// Layout (world units, view x -12.8..12.8, y -7.2..7.2): the letters stand
// in the upper half; the beam lies across the bottom, its pivot at
// (1.5, -3.9); the mascot walks in from the left and stops at x -10.
#include "minigames/seesaw/SeeSawGame.h"
#include "minigames/shared/look/FlatTiles.h"

#include <algorithm>
#include <cmath>

#include "common/DragDropHandler.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Emoji.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "minigames/seesaw/SeeSawScript.h"
#include "minigames/shared/look/StarTemplate.h"
#include "minigames/shared/look/TemplateParts.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

engine::Ref<GameObject> g_game;

constexpr int LetterCount = 8;
constexpr int CupsPerSide = 4;
constexpr Vector3 PivotPosition{1.5f, -3.9f, 0};
constexpr float BeamLength = 17;
constexpr float CupSpacing = 1.95f;
constexpr float FirstCupX = 1.3f;  // from the pivot
constexpr float DinoStartX = -17;
constexpr float DinoStopX = -10;
constexpr float DinoY = -3.4f;

// Where the letters stand before they are shuffled (upper half of the screen).
constexpr engine::Vector2 LetterSpots[LetterCount] = {
    {-8.5f, 4.2f}, {-4.6f, 1.6f}, {-1.2f, 4.6f}, {2.2f, 1.4f},
    {5.2f, 4.4f},  {8.4f, 1.8f},  {10.6f, 4.8f}, {-7.0f, 0.6f},
};

// A letter is 1.9 world units square; its label is drawn at 180 canvas
// units on a canvas scaled 0.01 (100 canvas units per world unit).
constexpr float LetterSize = 1.9f;
constexpr int LabelFontSize = 180;

constexpr int CupOrder = 0;
constexpr int LetterOrder = 10;

// The emoji's pixels with their hue turned by degrees (the purple mascot
// from the green dinosaur picture).
std::shared_ptr<engine::Texture2D> HueTurned(const engine::Texture2D& t, float degrees) {
    const float a = degrees * 3.14159265f / 180;
    const float c = std::cos(a), s = std::sin(a), k = 1.0f / 3;
    const float sq = std::sqrt(k);
    // Rotation about the grey axis of the RGB cube.
    const float m[3][3] = {
        {c + (1 - c) * k, k * (1 - c) - sq * s, k * (1 - c) + sq * s},
        {k * (1 - c) + sq * s, c + k * (1 - c), k * (1 - c) - sq * s},
        {k * (1 - c) - sq * s, k * (1 - c) + sq * s, c + k * (1 - c)},
    };
    std::vector<engine::Color32> px = t.GetPixels32();
    for (auto& p : px) {
        const float r = p.r, g = p.g, b = p.b;
        auto clamp = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f)); };
        p.r = clamp(m[0][0] * r + m[0][1] * g + m[0][2] * b);
        p.g = clamp(m[1][0] * r + m[1][1] * g + m[1][2] * b);
        p.b = clamp(m[2][0] * r + m[2][1] * g + m[2][2] * b);
    }
    return engine::Texture2D::FromPixels(t.width(), t.height(), px);
}

// A filled triangle pointing up, width x height pixels.
std::shared_ptr<engine::Sprite> Triangle(int w, int h, Color colour) {
    auto t = engine::Texture2D::Create(w, h);
    for (int y = 0; y < h; ++y) {
        const float half = 0.5f * w * (1.0f - static_cast<float>(y) / h);
        for (int x = 0; x < w; ++x)
            if (std::fabs(x + 0.5f - 0.5f * w) <= half) t->SetPixel(x, y, colour);
    }
    return engine::Sprite::Create(t, {0, 0, static_cast<float>(w), static_cast<float>(h)},
                                  {0.5f, 0.0f}, 100);
}

// A cup: a shallow rounded bowl with a lighter rim, drawn low enough that
// a letter resting in it (one unit above the cup's position) shows whole.
// Its collider is the bowl and the space above it where a letter is held.
GameObject& BuildCup(GameObject& parent, const std::string& name, float x, Color colour) {
    GameObject& cup = GameObject::Create(name, &parent.transform());
    cup.transform().SetLocalPosition({x, 0.75f, 0});
    GameObject& bowl = GameObject::Create("Bowl", &cup.transform());
    bowl.transform().SetLocalPosition({0, -0.2f, 0});
    Picture(bowl, engine::Sprite::RoundedRect(160, 80, 30, colour), CupOrder);
    GameObject& rim = GameObject::Create("Rim", &cup.transform());
    rim.transform().SetLocalPosition({0, 0.2f, 0});
    Picture(rim,
            engine::Sprite::RoundedRect(180, 22, 11, Color::Lerp(colour, Color::white(), 0.45f)),
            CupOrder + 1);
    auto& box = cup.AddComponent<engine::BoxCollider2D>();
    box.SetSize({1.6f, 1.6f});
    box.SetOffset({0, 0.25f});
    return cup;
}

GameObject& BuildLetters() {
    GameObject& group = GameObject::CreateTemplate("AllAlphabets");
    for (int k = 0; k < LetterCount; ++k) {
        GameObject& letter =
            GameObject::Create("Alphabet_" + std::to_string(k), &group.transform());
        letter.transform().SetLocalPosition({LetterSpots[k].x, LetterSpots[k].y, 0});
        letter.AddComponent<engine::BoxCollider2D>().SetSize({LetterSize, LetterSize});
        letter.AddComponent<DragDropHandler>();

        Color colour = Color::FromBytes(90, 40, 160);
        colour.a = 0;  // faded in by the game
        WorldLabel(letter, {}, {LetterSize, LetterSize}, LabelFontSize, LetterOrder, colour);
    }
    return group;
}

// The mascot's states: a walk while it comes in (the starting state), idle,
// happy, a jumping loop for the win and two wrong reactions. Happy and both
// wrong states return to idle at their end.
std::shared_ptr<const engine::AnimatorController> DinoController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "Pimo_Dino_Purpal_ABC";
    const std::string walkName = "Pimo_Dino_Purpal_ABC_Walk";
    engine::AnimationState walk{walkName, 0.5f, true};
    walk.position = {{0, {}}, {0.25f, {0, 0.25f, 0}}, {0.5f, {}}};
    walk.rotation = {{0, -3}, {0.25f, 3}, {0.5f, -3}};
    engine::AnimationState idle{SeeSawScript::idleAnim, 1.6f, true};
    idle.scale = {{0, {1, 1, 1}}, {0.8f, {1.03f, 0.97f, 1}}, {1.6f, {1, 1, 1}}};
    engine::AnimationState happy{SeeSawScript::happyAnim, 0.7f, false};
    happy.position = {{0, {}}, {0.25f, {0, 0.8f, 0}}, {0.5f, {}}, {0.7f, {}}};
    happy.scale = {{0, {1, 1, 1}}, {0.5f, {1, 1, 1}}, {0.6f, {1.1f, 0.9f, 1}}, {0.7f, {1, 1, 1}}};
    engine::AnimationState jumping{SeeSawScript::jumpingAnim, 0.6f, true};
    jumping.position = {{0, {}}, {0.3f, {0, 1.4f, 0}}, {0.6f, {}}};
    jumping.rotation = {{0, 0}, {0.3f, 10}, {0.6f, 0}};
    engine::AnimationState wrong1{SeeSawScript::wrongAnim1, 0.8f, false};
    wrong1.rotation = {{0, 0},     {0.13f, -8}, {0.27f, 8}, {0.4f, -7},
                       {0.53f, 6}, {0.67f, -3}, {0.8f, 0}};
    engine::AnimationState wrong2{SeeSawScript::wrongAnim2, 0.9f, false};
    wrong2.scale = {
        {0, {1, 1, 1}}, {0.25f, {1.12f, 0.82f, 1}}, {0.65f, {1.12f, 0.82f, 1}}, {0.9f, {1, 1, 1}}};
    wrong2.rotation = {{0, 0}, {0.25f, -5}, {0.65f, -5}, {0.9f, 0}};
    c->states = {walk, idle, happy, jumping, wrong1, wrong2};
    c->defaultState = walkName;
    for (const std::string& from :
         {SeeSawScript::happyAnim, SeeSawScript::wrongAnim1, SeeSawScript::wrongAnim2})
        c->transitions.push_back({from, SeeSawScript::idleAnim, "", "", true, true});
    return c;
}

engine::TemplateBuild BuildSeeSaw() {
    GameObject& root = GameObject::CreateTemplate("SeeSaw");
    DecodeClipsAhead(root, {"seesaw_instruction", "seesaw_move", "try_again", "victory_4"});
    auto& script = root.AddComponent<SeeSawScript>();

    // Top edge at y -5.5, wide and deep enough for 20:9 and 4:3 views.
    AddFlatTiles(root, "Grass", {0, -7.7f, 0}, {36, 4.4f}, Color::FromBytes(120, 200, 90),
                 "Default", -20);
    co_await engine::BuildPiece{};

    GameObject& fulcrum = GameObject::Create("Fulcrum", &root.transform());
    fulcrum.transform().SetLocalPosition({PivotPosition.x, -5.75f, 0});
    Picture(fulcrum, Triangle(200, 185, Color::FromBytes(150, 95, 60)), -5);

    GameObject& rod = GameObject::Create("Rod", &root.transform());
    rod.transform().SetLocalPosition(PivotPosition);
    Picture(rod,
            engine::Sprite::RoundedRect(static_cast<int>(BeamLength * 100), 34, 17,
                                        Color::FromBytes(200, 130, 70)),
            -2);
    co_await engine::BuildPiece{};
    GameObject& cups = GameObject::Create("Cups", &rod.transform());
    const Color left = Color::FromBytes(255, 150, 80), right = Color::FromBytes(70, 190, 200);
    for (int j = 0; j < CupsPerSide; ++j) {
        BuildCup(cups, "Cup_L" + std::to_string(j),
                 -(FirstCupX + CupSpacing * (CupsPerSide - 1 - j)), left);
        co_await engine::BuildPiece{};
    }
    for (int j = 0; j < CupsPerSide; ++j) {
        BuildCup(cups, "Cup_R" + std::to_string(j), FirstCupX + CupSpacing * j, right);
        co_await engine::BuildPiece{};
    }
    // The bolt at the pivot: the last child of the cups, not a cup.
    GameObject& bolt = GameObject::Create("Bolt", &cups.transform());
    Picture(bolt, engine::Sprite::Circle(44, Color::FromBytes(120, 70, 40)), 1);

    GameObject& dino = GameObject::Create("Dino", &root.transform());
    dino.transform().SetLocalPosition({DinoStartX, DinoY, 0});
    GameObject& rig = GameObject::Create("Pimo_Dino_Purpal", &dino.transform());
    std::shared_ptr<engine::Sprite> dinoSprite;
    if (auto green = engine::Emoji::Render("\xF0\x9F\xA6\x95", 200)) {  // sauropod
        auto purple = HueTurned(*green, 150);
        dinoSprite = engine::Sprite::Create(
            purple,
            {0, 0, static_cast<float>(purple->width()), static_cast<float>(purple->height())},
            {0.5f, 0.0f}, 55);
    }
    auto& dinoRenderer = Picture(rig, dinoSprite, 5);
    dinoRenderer.SetFlipX(true);
    rig.transform().SetLocalPosition({0, -1.6f, 0});
    co_await engine::BuildPiece{};

    script.dino = &dino;
    script.rod = &rod;
    script.cups = &cups;
    script.dinoPos = DinoStopX;
    script.allAlphabets = &BuildLetters();
    script.spawnStar = &StarTemplate();
    script.dinoAnim = &rig.AddComponent<engine::Animator>(DinoController());
    co_return &root;
}

}  // namespace

engine::TemplateBuild SeeSawGameTemplate() {
    if (g_game) co_return g_game.get();
    GameObject* built = co_await BuildSeeSaw();
    g_game = built;
    co_return built;
}

}  // namespace content
