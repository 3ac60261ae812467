/*
 * Builds box walls just outside the camera's view, and a block over the back button's corner when
 * that button has a place on screen. The view is measured once, in Start; the walls' places and
 * sizes all follow from its half size, the camera's position and colDepth. The walls are children
 * of this object, and the references kept to them let OnDestroy remove them.
 */
#include "minigames/balls/DynamicColliders.h"

#include <algorithm>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "minigames/shared/ScreenButtons.h"

namespace balls {
namespace {

// The collider is one unit square, so the scale set later is directly the wall's size, provided
// the parent itself is not scaled.
engine::GameObject& Wall(engine::Transform& parent, const char* name) {
    engine::GameObject& wall = engine::GameObject::Create(name, &parent);
    wall.AddComponent<engine::BoxCollider2D>().SetSize({1, 1});
    return wall;
}

}  // namespace

void DynamicColliders::Start() {
    engine::Transform& t = transform();
    engine::GameObject& top = Wall(t, "TopCollider");
    engine::GameObject& bottom = Wall(t, "BottomCollider");
    engine::GameObject& right = Wall(t, "RightCollider");
    engine::GameObject& left = Wall(t, "LeftCollider");
    topCollider = top;
    bottomCollider = bottom;
    rightCollider = right;
    leftCollider = left;

    cameraPos = t.position();
    // The world distance between two screen corners, halved, gives the half size: a view 25.6 by
    // 14.4 units gives 12.8 and 7.2. Without a camera, screenSize keeps the value it had and the
    // walls are still placed from it.
    if (engine::Camera* camera = gameObject().GetComponent<engine::Camera>()) {
        const auto width = static_cast<float>(engine::Screen::width());
        const auto height = static_cast<float>(engine::Screen::height());
        const engine::Vector3 origin = camera->ScreenToWorldPoint({0, 0, 0});
        const engine::Vector3 across = camera->ScreenToWorldPoint({width, 0, 0});
        const engine::Vector3 up = camera->ScreenToWorldPoint({0, height, 0});
        screenSize = {(across - origin).XY().Magnitude() / 2, (up - origin).XY().Magnitude() / 2};
    } else {
        engine::Debug::LogError("Screen walls: the object carries no camera");
    }
    const float w = screenSize.x;
    const float h = screenSize.y;
    const float d = colDepth;
    // Each wall lies just outside one edge, touching it along its full length.
    right.transform().SetLocalScale({d, 2 * h, d});
    // The centre is half a thickness beyond the edge: with the camera at x 0, w 12.8 and d 1 it is
    // at 13.3, which puts the inner face at 12.8.
    right.transform().SetPosition({cameraPos.x + w + d / 2, cameraPos.y, zPosition});
    left.transform().SetLocalScale({d, 2 * h, d});
    left.transform().SetPosition({cameraPos.x - w - d / 2, cameraPos.y, zPosition});
    top.transform().SetLocalScale({2 * w, d, d});
    top.transform().SetPosition({cameraPos.x, cameraPos.y + h + d / 2, zPosition});
    bottom.transform().SetLocalScale({2 * w, d, d});
    bottom.transform().SetPosition({cameraPos.x, cameraPos.y - h - d / 2, zPosition});

    // The back button's corner: a block from beyond the screen's edges to
    // the margin round the button, so no ball flies under it.
    if (const std::optional<engine::Rect> button = minigames::BackButtonWorldRect()) {
        // In this block left, top and right are edge coordinates and hide the walls of the same
        // names. The max and min keep the block's width and height from going negative. With left
        // at -13.8 and right at -10, the block is 3.8 wide and centred at -11.9.
        const float left = cameraPos.x - w - d, top = cameraPos.y + h + d;
        const float right = std::max(button->xMax() + buttonMargin, left);
        const float lowest = std::min(button->y - buttonMargin, top);
        engine::GameObject& block = Wall(t, "BackButtonCollider");
        block.transform().SetLocalScale({right - left, top - lowest, d});
        block.transform().SetPosition({(left + right) / 2, (top + lowest) / 2, zPosition});
        buttonCollider = block;
    }
}

void DynamicColliders::OnDestroy() {
    // An empty reference is skipped, as buttonCollider is when no block was made.
    for (engine::Ref<engine::GameObject>* wall :
         {&topCollider, &bottomCollider, &leftCollider, &rightCollider, &buttonCollider}) {
        if (engine::GameObject* g = wall->get()) engine::Destroy(g);
        wall->Reset();
    }
}

}  // namespace balls
