// The rope letters template: a meadow under a blue sky (on the loader, so it
// stays while the game removes itself after its victory), five round letters
// hanging from ropes across the middle, the capital cloud on the left and the
// small cloud on the right, each with a dinosaur under it.
//
// Layout (world units, view x -12.8..12.8, y -7.2..7.2): the ropes hang from
// y 7.6 (above the view) to the letters at x -5 .. 5; the clouds are at
// (-7.6, 3.6) and (7.6, 3.6), the dinosaurs at (-10, -4.3) and (10, -4.3),
// far enough from the letters that a letter at its hanging place is near
// neither target.
#include <array>
#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "minigames/rope/RopeABC_Alphabet.h"
#include "minigames/rope/RopeABC_Animation.h"
#include "minigames/rope/RopeABC_GameManager.h"
#include "minigames/rope/RopeABC_Loader.h"
#include "minigames/rope/RopeGame.h"
#include "minigames/shared/ClipLibrary.h"
#include "minigames/shared/look/FlatTiles.h"
#include "minigames/shared/look/StarTemplate.h"
#include "minigames/shared/look/TemplateParts.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

engine::Ref<GameObject> g_ropeGame;

constexpr int RopeLayer = 12;
constexpr int LetterLayer = 13;
constexpr std::array<engine::Vector2, 5> LetterSpots{
    {{-5.0f, 0.6f}, {-2.5f, -0.6f}, {0.0f, 0.9f}, {2.5f, -0.6f}, {5.0f, 0.6f}}};
constexpr float LetterRadius = 0.95f;
// The beam the ropes hang from, along the top of the 16:9 view. The ropes
// start at its middle: above it they would show in the sky of a taller
// (4:3) screen.
constexpr float BeamY = 7.0f;
const std::array<Color, 5> LetterColours{
    Color::FromBytes(255, 190, 200), Color::FromBytes(190, 225, 255),
    Color::FromBytes(200, 245, 190), Color::FromBytes(255, 235, 170),
    Color::FromBytes(225, 205, 255)};

engine::TextMesh& Label(GameObject& go, int size, Color colour, int order) {
    auto& label = go.AddComponent<engine::TextMesh>();
    label.SetText("");
    label.SetFontSize(size);
    label.SetColor(colour);
    label.SetSortingOrder(order);
    return label;
}

// Idle, and the two reactions fired by trigger from any state; both return to idle.
std::shared_ptr<const engine::AnimatorController> DinoController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "RopeDino";
    engine::AnimationState idle{"Idle", 1.6f, true};
    idle.scale = {{0, {1, 1, 1}}, {0.8f, {1.03f, 0.97f, 1}}, {1.6f, {1, 1, 1}}};
    engine::AnimationState right{"Right", 0.8f, false};
    right.position = {{0, {}}, {0.25f, {0, 0.9f, 0}}, {0.5f, {}}, {0.8f, {}}};
    right.rotation = {{0, 0}, {0.25f, 8}, {0.5f, 0}};
    engine::AnimationState wrong{"Wrong", 0.8f, false};
    wrong.rotation = {{0, 0}, {0.13f, -8}, {0.27f, 8}, {0.4f, -7}, {0.53f, 6}, {0.8f, 0}};
    wrong.color = {{0, Color::white()}, {0.2f, Color(1, 0.6f, 0.6f, 1)}, {0.8f, Color::white()}};
    c->states = {idle, right, wrong};
    c->defaultState = idle.name;
    c->transitions.push_back(
        {"", right.name, rope::RopeABC_Animation::RightTrigger, "", true, false});
    c->transitions.push_back(
        {"", wrong.name, rope::RopeABC_Animation::WrongTrigger, "", true, false});
    for (const std::string& from : {right.name, wrong.name})
        c->transitions.push_back({from, idle.name, "", "", true, true});
    return c;
}

GameObject& Dino(GameObject& game, const std::string& name, float x, const char* emoji, bool flip,
                 const std::shared_ptr<const engine::AnimatorController>& states) {
    GameObject& dino = Child(game, name, {x, -4.3f, 0});
    dino.AddComponent<rope::RopeABC_Animation>();
    GameObject& rig = Child(dino, "Rig");
    Picture(rig, engine::Sprite::FromEmoji(emoji, 250), 6).SetFlipX(flip);
    rig.AddComponent<engine::Animator>(states);
    return dino;
}

// The clouds sit low and in enough that the capital cloud's picture (4.4
// across) and its drop circle keep clear of the back button in the top left
// corner, yet far from the hanging letters.
constexpr float CloudX = 7.6f;
constexpr float CloudY = 3.6f;

GameObject& Cloud(GameObject& game, const std::string& name, float x) {
    GameObject& cloud = Child(game, name, {x, CloudY, 0});
    Label(cloud, 200, Color::FromBytes(60, 70, 160), 6);
    GameObject& puff = Child(cloud, "Puff");
    puff.transform().SetLocalScale({2.2f, 1.7f, 1});
    Picture(puff, engine::Sprite::FromEmoji("\xE2\x98\x81\xEF\xB8\x8F", 200), 5);
    return cloud;
}

GameObject& Letter(GameObject& game, int k) {
    const engine::Vector2 at = LetterSpots[static_cast<size_t>(k)];
    GameObject& letter = Child(game, "Letter_" + std::to_string(k), {at.x, at.y, 0});
    letter.SetLayer(LetterLayer);
    auto& body = letter.AddComponent<engine::Rigidbody2D>();
    body.SetGravityScale(0);  // hangs on its rope; a pulled-off letter floats where dropped
    body.SetMass(1);
    body.SetDrag(3);
    body.SetFreezeRotation(true);  // the letter stays upright as its rope sways
    letter.AddComponent<engine::CircleCollider2D>().SetRadius(LetterRadius);
    letter.AddComponent<rope::RopeABC_Alphabet>();
    Label(letter, 150, Color::FromBytes(70, 30, 120), 9);
    Picture(Child(letter, "Disc"),
            engine::Sprite::Circle(static_cast<int>(LetterRadius * 200),
                                   LetterColours[static_cast<size_t>(k)]),
            8);
    return letter;
}

engine::TemplateBuild GameVariant() {
    GameObject& game = GameObject::CreateTemplate("RopeLettersGame");
    auto& manager = game.AddComponent<rope::RopeABC_GameManager>();
    for (int k = 0; k < static_cast<int>(LetterSpots.size()); ++k) {
        manager.ropeText.emplace_back(Letter(game, k));
        co_await engine::BuildPiece{};
    }
    manager.cloudText.emplace_back(Cloud(game, "CapitalCloud", -CloudX));
    manager.cloudText.emplace_back(Cloud(game, "SmallCloud", CloudX));
    co_await engine::BuildPiece{};
    const auto states = DinoController();
    manager.dinoLeft = Dino(game, "DinoLeft", -10.0f, "\xF0\x9F\xA6\x95", false, states);
    co_await engine::BuildPiece{};
    manager.dinoRight = Dino(game, "DinoRight", 10.0f, "\xF0\x9F\xA6\x96", true, states);
    manager.spawnStar = StarTemplate();
    manager.letterLayer = LetterLayer;
    manager.instructionClip = minigames::LibraryClip("rope_instruction");
    manager.ropeTop = BeamY;
    manager.letterTop = LetterRadius - 0.05f;
    engine::RopeSettings& s = manager.ropeSettings;
    s.name = "Rope";
    s.layer = RopeLayer;
    s.segmentLength = 0.35f;
    s.segmentWidth = 0.12f;
    s.segmentMass = 0.05f;
    s.drag = 0.6f;
    s.angularDrag = 2.0f;
    s.color = Color::FromBytes(150, 100, 60);
    s.sortingOrder = 4;
    co_return &game;
}

void Scenery(GameObject& root) {
    // Sky and meadow cover the view of a 20:9 phone (x ±16) and of a 4:3
    // tablet (y ±9.6); the meadow's top edge is at y -5.2.
    AddFlatTiles(root, "Sky", {0, 0, 0}, {33.75f, 21}, Color::FromBytes(175, 225, 250),
                 "Background", 0);
    AddFlatTiles(root, "Meadow", {0, -7.7f, 0}, {36, 5}, Color::FromBytes(120, 200, 90),
                 "Background", 1);
    Picture(Child(root, "Beam", {0, BeamY, 0}),
            engine::Sprite::RoundedRect(1300, 40, 20, Color::FromBytes(120, 80, 50)), "Background",
            2);
}

}  // namespace

engine::TemplateBuild RopeLettersGameTemplate() {
    if (g_ropeGame) co_return g_ropeGame.get();
    engine::LayerMask::SetLayerName(RopeLayer, "Rope");
    engine::LayerMask::SetLayerName(LetterLayer, "RopeLetter");
    GameObject& root = GameObject::CreateTemplate("RopeLetters");
    DecodeClipsAhead(root, {"rope_instruction", "tangram_drop", "try_again", "cheers"});
    Scenery(root);
    co_await engine::BuildPiece{};
    GameObject* game = co_await GameVariant();
    root.AddComponent<rope::RopeABC_Loader>().allPrefabs.emplace_back(*game);
    g_ropeGame = engine::Ref<GameObject>(root);
    co_return &root;
}

}  // namespace content
