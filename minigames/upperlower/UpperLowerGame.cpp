// The upper and lower sorting game's template: the dinosaur, two baskets
// (the capital one on the left, the small-letter one on the right) that rise
// from below the screen, and eight letter cards in the upper half.
//
// Layout (world units, view x -12.8..12.8, y -7.2..7.2): the cards stand
// between y 0.4 and 5.6; the baskets rest at y -4 at x -4.5 and 4.5; the
// mascot walks in from the left and stops at x -10.3. At the end the
// baskets slide off the screen sideways.
#include "minigames/upperlower/UpperLowerGame.h"

#include "common/DragDropHandler.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "minigames/shared/ClipLibrary.h"
#include "minigames/shared/look/DinoRig.h"
#include "minigames/shared/look/FlatTiles.h"
#include "minigames/shared/look/StarTemplate.h"
#include "minigames/shared/look/TemplateParts.h"
#include "minigames/upperlower/SortUpperAndLowerScript.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

engine::Ref<GameObject> g_game;

constexpr int ItemCount = 8;
constexpr engine::Vector2 ItemSpots[ItemCount] = {
    {-8.6f, 4.6f}, {-5.4f, 1.4f}, {-2.2f, 4.8f}, {0.6f, 1.2f},
    {3.4f, 4.6f},  {6.4f, 1.6f},  {9.4f, 4.4f},  {-10.4f, 1.0f},
};
constexpr float ItemSize = 2.0f;
constexpr float TargetX = 4.5f;
constexpr float TargetRestY = -4.0f;
constexpr float TargetStartY = -11.0f;  // below the screen until the entry
constexpr Color ItemColours[ItemCount] = {
    {1.0f, 0.82f, 0.40f, 1},  {0.98f, 0.55f, 0.85f, 1}, {1.0f, 0.62f, 0.70f, 1},
    {0.66f, 0.92f, 0.55f, 1}, {0.85f, 0.70f, 1.0f, 1},  {1.0f, 0.72f, 0.45f, 1},
    {0.55f, 0.92f, 0.85f, 1}, {1.0f, 0.90f, 0.55f, 1},
};

GameObject& BuildItems(GameObject& parent) {
    GameObject& group = GameObject::Create("Objects", &parent.transform());
    for (int k = 0; k < ItemCount; ++k) {
        GameObject& item = GameObject::Create("Letter_" + std::to_string(k), &group.transform());
        item.transform().SetLocalPosition({ItemSpots[k].x, ItemSpots[k].y, 0});
        auto& card = item.AddComponent<engine::SpriteRenderer>(
            engine::Sprite::RoundedRect(200, 200, 44, ItemColours[k]));
        card.SetSortingOrder(SortUpperAndLowerScript::RestSpriteOrder);
        card.SetColor({1, 1, 1, 0});  // faded in by the game
        item.AddComponent<engine::BoxCollider2D>().SetSize({ItemSize, ItemSize});
        item.AddComponent<DragDropHandler>();
        WorldLabel(item, {}, {ItemSize, ItemSize}, 160, SortUpperAndLowerScript::RestCanvasOrder,
                   {0.25f, 0.15f, 0.45f, 0});
    }
    return group;
}

// A basket: its back, the front that hides an item sinking into it (drawn
// over the sinking item's orders 5 and 6, under the resting items' 30) and
// the label on the front. Its collider covers the basket and the space above.
GameObject& BuildTarget(GameObject& parent, const std::string& name, float x, Color colour) {
    GameObject& t = GameObject::Create(name, &parent.transform());
    t.transform().SetLocalPosition({x, TargetStartY, 0});
    GameObject& back = GameObject::Create("Back", &t.transform());
    back.transform().SetLocalPosition({0, 0.2f, 0});
    back.AddComponent<engine::SpriteRenderer>(
            engine::Sprite::RoundedRect(380, 260, 40, Color::Lerp(colour, Color::black(), 0.35f)))
        .SetSortingOrder(0);
    GameObject& front = GameObject::Create("Front", &t.transform());
    front.transform().SetLocalPosition({0, -0.55f, 0});
    front.AddComponent<engine::SpriteRenderer>(engine::Sprite::RoundedRect(420, 190, 36, colour))
        .SetSortingOrder(8);
    GameObject& rim = GameObject::Create("Rim", &t.transform());
    rim.transform().SetLocalPosition({0, 0.4f, 0});
    rim.AddComponent<engine::SpriteRenderer>(
           engine::Sprite::RoundedRect(440, 26, 13, Color::Lerp(colour, Color::white(), 0.45f)))
        .SetSortingOrder(9);
    WorldLabel(front, {0, 0, 0}, {4.2f, 1.9f}, 170, 10, Color::white());
    auto& box = t.AddComponent<engine::BoxCollider2D>();
    box.SetSize({4.2f, 3.6f});
    box.SetOffset({0, 0.3f});
    return t;
}

engine::TemplateBuild BuildGame() {
    GameObject& root = GameObject::CreateTemplate("SortUpperAndLower");
    DecodeClipsAhead(root, {"sorting_instruction", "sorting_click", "try_again", "victory_2"});
    auto& script = root.AddComponent<SortUpperAndLowerScript>();
    script.instructionClip = minigames::LibraryClip("sorting_instruction");
    // Top edge at y -5.6; wide and deep enough for a 20:9 phone (x ±16) and a
    // 4:3 tablet (y down to -9.6).
    AddFlatTiles(root, "Grass", {0, -7.9f, 0}, {36, 4.6f}, Color::FromBytes(120, 200, 90),
                 "Default", -20);
    co_await engine::BuildPiece{};

    GameObject& targets = GameObject::Create("Targets", &root.transform());
    BuildTarget(targets, "CapitalTarget", -TargetX, Color::FromBytes(240, 120, 70));
    co_await engine::BuildPiece{};
    BuildTarget(targets, "SmallTarget", TargetX, Color::FromBytes(60, 160, 210));
    co_await engine::BuildPiece{};

    script.idleAnim = "Dino_Idle";
    script.walkingAnim = "Dino_Walk";
    script.jumpingAnim = "Dino_Jumping";
    script.happyAnim = "Dino_Happy";
    script.wrongAnim1 = "Dino_Wrong";
    script.wrongAnim2 = "Dino_Wrong2";
    engine::Animator* animator = nullptr;
    GameObject& dino = BuildDino(root, {-17, -3.4f, 0},
                                 {script.idleAnim, script.walkingAnim, script.jumpingAnim,
                                  script.happyAnim, script.wrongAnim1, script.wrongAnim2},
                                 animator);
    co_await engine::BuildPiece{};

    script.dino = &dino;
    script.dinoAnim = animator;
    script.objects = &BuildItems(root);
    script.target = &targets;
    script.spawnStar = &StarTemplate();
    script.targetPos = {{-TargetX, TargetRestY}, {TargetX, TargetRestY}};
    script.objMoveCenter = 0.3f;
    script.objMoveUp = 2.2f;
    script.objMoveDown = 1.8f;
    script.targetMoveFinal = -14;  // capital basket leaves left, the other right
    script.dinoPos = -10.3f;
    co_return &root;
}

}  // namespace

engine::TemplateBuild UpperLowerGameTemplate() {
    if (g_game) co_return g_game.get();
    GameObject* built = co_await BuildGame();
    g_game = built;
    co_return built;
}

}  // namespace content
