// The charge-the-robot templates: a friendly robot rolls in from the left
// to x -4 and stands on its charging pad; its battery (on its chest) shows
// the charge, one cell per right tile. Nine letter tiles stand in a 3 x 3
// grid on the right (x 2 .. 9.2, y -3.2 .. 3.6) and swap places at random.
// Two looks, picked at random by the loader: a workshop and outer space.
//
//   robot root       (-16 -> -4, -2.2)  moved by the entry tween
//     Rig            animator (idle, wrong, dance states) and the battery
//       Body, Head   drawn behind the battery, dance with it
//     ChargeSpot     the pad under the robot: the drop target
// Right tiles fly to (robot x - 0.2, robot y + 3.7), into the robot's head.
#include <array>
#include <memory>
#include <string>

#include "common/DragDropHandler.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "minigames/robot/ChargeRobotLoader.h"
#include "minigames/robot/ChargeTheRobotScript.h"
#include "minigames/robot/RobotGame.h"
#include "minigames/shared/look/FlatTiles.h"
#include "minigames/shared/look/StarTemplate.h"
#include "minigames/shared/look/TemplateParts.h"

namespace content {
namespace {

engine::Ref<engine::GameObject> g_robotGame;

// A battery of three cells with `lit` of them green, 260 x 120 pixels.
std::shared_ptr<engine::Sprite> Battery(int lit) {
    constexpr int W = 260, H = 120, Nub = 18, Frame = 10, Gap = 8;
    auto texture = engine::Texture2D::Create(W, H);
    const engine::Color frame = engine::Color::FromBytes(60, 60, 80);
    const engine::Color empty = engine::Color::FromBytes(215, 215, 225);
    const engine::Color full = engine::Color::FromBytes(70, 210, 90);
    const int body = W - Nub;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < body; ++x) texture->SetPixel(x, y, frame);
    for (int y = H / 3; y < H - H / 3; ++y)
        for (int x = body; x < W; ++x) texture->SetPixel(x, y, frame);
    const int cellWidth = (body - 2 * Frame - 2 * Gap) / 3;
    for (int c = 0; c < 3; ++c) {
        const int x0 = Frame + c * (cellWidth + Gap);
        for (int y = Frame; y < H - Frame; ++y)
            for (int x = x0; x < x0 + cellWidth; ++x)
                texture->SetPixel(x, y, c < lit ? full : empty);
    }
    return engine::Sprite::Create(texture);
}

// The robot's states: idle at each charge (a gentle bob), a wrong shake
// (red battery) at each charge that returns to that charge's idle, and the
// dance once full.
std::shared_ptr<const engine::AnimatorController> RobotController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "Robot";
    c->defaultState = "Idle1";
    std::array<std::shared_ptr<engine::Sprite>, 4> cells{Battery(0), Battery(1), Battery(2),
                                                         Battery(3)};
    for (int k = 0; k < 3; ++k) {
        engine::AnimationState idle;
        idle.name = "Idle" + std::to_string(k + 1);
        idle.length = 2.0f;
        idle.loop = true;
        idle.position = {{0, {0, 0, 0}}, {1.0f, {0, 0.12f, 0}}, {2.0f, {0, 0, 0}}};
        idle.sprite = {{0, cells[static_cast<size_t>(k)]}};
        c->states.push_back(idle);

        engine::AnimationState wrong;
        wrong.name = "Wrong" + std::to_string(k + 1);
        wrong.length = 0.8f;
        wrong.rotation = {{0, 0}, {0.2f, -7}, {0.4f, 7}, {0.6f, -7}, {0.8f, 0}};
        wrong.color = {{0, engine::Color::white()},
                       {0.2f, engine::Color(1, 0.45f, 0.45f, 1)},
                       {0.8f, engine::Color::white()}};
        wrong.sprite = {{0, cells[static_cast<size_t>(k)]}};
        c->states.push_back(wrong);
        c->transitions.push_back({.from = wrong.name, .to = idle.name, .atEnd = true});
    }
    engine::AnimationState dance;
    dance.name = "Dance";
    dance.length = 1.0f;
    dance.loop = true;
    dance.rotation = {{0, 0}, {0.25f, 10}, {0.5f, 0}, {0.75f, -10}, {1.0f, 0}};
    dance.position = {{0, {0, 0, 0}},
                      {0.25f, {0, 0.5f, 0}},
                      {0.5f, {0, 0, 0}},
                      {0.75f, {0, 0.5f, 0}},
                      {1.0f, {0, 0, 0}}};
    dance.sprite = {{0, cells[3]}};
    c->states.push_back(dance);
    return c;
}

const std::array<engine::Color, 9> TileColours{
    engine::Color::FromBytes(255, 205, 210), engine::Color::FromBytes(200, 230, 255),
    engine::Color::FromBytes(210, 245, 200), engine::Color::FromBytes(255, 240, 180),
    engine::Color::FromBytes(230, 210, 255), engine::Color::FromBytes(255, 220, 185),
    engine::Color::FromBytes(190, 240, 235), engine::Color::FromBytes(250, 215, 240),
    engine::Color::FromBytes(225, 240, 190)};

// A tile: picture, collider and drag input; child 0 a world-space canvas
// whose child 0 is the label (transparent until the game fades it in).
engine::GameObject& Tile(engine::GameObject& group, int k, engine::Vector3 at) {
    engine::GameObject& tile = Child(group, "Tile_" + std::to_string(k), at);
    Picture(tile, engine::Sprite::RoundedRect(240, 240, 40, TileColours[static_cast<size_t>(k)]),
            "Default", robot::ChargeTheRobotScript::RestingOrder - 1);
    tile.AddComponent<engine::BoxCollider2D>().SetSize({2.4f, 2.4f});
    tile.AddComponent<DragDropHandler>();
    engine::GameObject& canvasObject = Child(tile, "Canvas");
    canvasObject.transform().SetLocalScale({0.01f, 0.01f, 1});
    canvasObject.AddComponent<engine::ui::RectTransform>().SetSizeDelta({240, 240});
    auto& canvas = canvasObject.AddComponent<engine::ui::Canvas>();
    canvas.SetRenderMode(engine::ui::RenderMode::WorldSpace);
    canvas.SetSortingLayerName("Default");
    canvas.SetSortingOrder(robot::ChargeTheRobotScript::RestingOrder);
    engine::GameObject& labelObject = Child(canvasObject, "Label");
    labelObject.AddComponent<engine::ui::RectTransform>().Stretch();
    auto& label = labelObject.AddComponent<engine::ui::Text>();
    label.SetFontSize(190);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    label.SetHorizontalOverflow(engine::ui::HorizontalWrapMode::Overflow);
    label.SetColor(engine::Color(0.2f, 0.15f, 0.45f, 0));
    return tile;
}

engine::GameObject& TileGroup(const std::string& name) {
    engine::GameObject& group = engine::GameObject::CreateTemplate(name);
    int k = 0;
    for (float y : {3.6f, 0.2f, -3.2f})
        for (float x : {2.0f, 5.6f, 9.2f}) {
            Tile(group, k, {x, y, 0});
            ++k;
        }
    return group;
}

void Backdrop(engine::GameObject& game, bool space) {
    engine::GameObject& wall = Child(game, "Backdrop");
    // Flat tiles stretched over the view: 33.75 × 21 units cover a 20:9 phone
    // (32 wide) and a 4:3 tablet (19.2 high).
    AddFlatTiles(
        wall, "Fill", {0, 0, 0}, {33.75f, 21},
        space ? engine::Color::FromBytes(40, 50, 110) : engine::Color::FromBytes(225, 235, 245),
        "Background", 0);
    // Top edge at y -5.6, down past the bottom of a 4:3 view.
    AddFlatTiles(
        wall, "Floor", {0, -7.8f, 0}, {36, 4.4f},
        space ? engine::Color::FromBytes(120, 110, 160) : engine::Color::FromBytes(170, 150, 130),
        "Background", 1);
    const std::array<engine::Vector3, 3> spots{
        {{-8.6f, 5.7f, 0}, {-1.2f, 6.0f, 0}, {-8.0f, -6.0f, 0}}};
    const std::array<const char*, 3> emoji =
        space ? std::array<const char*, 3>{"\xF0\x9F\xAA\x90", "\xE2\xAD\x90", "\xF0\x9F\x9A\x80"}
              : std::array<const char*, 3>{"\xE2\x9A\x99\xEF\xB8\x8F", "\xF0\x9F\x92\xA1",
                                           "\xF0\x9F\x94\xA7"};
    for (size_t k = 0; k < spots.size(); ++k)
        Picture(Child(wall, "Decoration", spots[k]), engine::Sprite::FromEmoji(emoji[k], 130),
                "Background", 2);
}

engine::GameObject& RobotVariant(const std::string& name, bool space,
                                 const std::shared_ptr<const engine::AnimatorController>& states) {
    engine::GameObject& game = engine::GameObject::CreateTemplate(name);
    Backdrop(game, space);
    auto& script = Child(game, "Game").AddComponent<robot::ChargeTheRobotScript>();

    engine::GameObject& robotRoot = Child(game, "Robot", {-16.0f, -2.2f, 0});
    engine::GameObject& rig = Child(robotRoot, "Rig");
    Picture(rig, Battery(0), "Default", 8);
    auto& animator = rig.AddComponent<engine::Animator>(states);
    engine::GameObject& body = Child(rig, "Body", {0, 0.1f, 0});
    Picture(body,
            engine::Sprite::RoundedRect(380, 300, 60,
                                        space ? engine::Color::FromBytes(250, 160, 60)
                                              : engine::Color::FromBytes(90, 160, 230)),
            "Default", 6);
    engine::GameObject& head = Child(rig, "Head", {0, 3.1f, 0});
    Picture(head, engine::Sprite::FromEmoji("\xF0\x9F\xA4\x96", 320), "Default", 7);
    engine::GameObject& spot = Child(robotRoot, "ChargeSpot", {0, -2.6f, 0});
    Picture(spot, engine::Sprite::RoundedRect(360, 110, 40, engine::Color::FromBytes(255, 215, 60)),
            "Default", 5);
    Picture(Child(spot, "Bolt"), engine::Sprite::FromEmoji("\xE2\x9A\xA1", 90), "Default", 6);
    spot.AddComponent<engine::BoxCollider2D>().SetSize({3.6f, 1.6f});

    script.robot = robotRoot;
    script.robotColliderObj = spot;
    script.robotAnim = animator;
    script.alphabets = TileGroup(name + "Tiles");
    script.spawnStar = StarTemplate();
    script.idleAnim1 = "Idle1";
    script.idleAnim2 = "Idle2";
    script.idleAnim3 = "Idle3";
    script.wrongAnim1 = "Wrong1";
    script.wrongAnim2 = "Wrong2";
    script.wrongAnim3 = "Wrong3";
    script.happyAnim = "Dance";
    return game;
}

}  // namespace

engine::TemplateBuild ChargeRobotGameTemplate() {
    if (g_robotGame) co_return g_robotGame.get();
    const auto states = RobotController();
    engine::GameObject& root = engine::GameObject::CreateTemplate("ChargeTheRobot");
    DecodeClipsAhead(root, {"robot_letterspawn", "robot_dance", "try_again", "victory_1"});
    auto& loader = root.AddComponent<robot::ChargeRobotLoader>();
    loader.chargeRobotPrefabs.emplace_back(RobotVariant("RobotWorkshop", false, states));
    co_await engine::BuildPiece{};
    loader.chargeRobotPrefabs.emplace_back(RobotVariant("RobotSpace", true, states));
    g_robotGame = engine::Ref<engine::GameObject>(root);
    co_return &root;
}

}  // namespace content
