// The mini-games on other screen shapes than the 16:9 they are laid out for:
// every piece a child can touch (an enabled 2D collider of the game) lies
// inside the camera's view on a 4:3 tablet, a 16:9 screen and a 20:9 phone,
// once the game has brought its pieces in.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

#include "GameWorld.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "minigames/jigsaw/JigsawPuzzleScript.h"
#include "minigames/robot/ChargeRobotLoader.h"
#include "minigames/seesaw/SeeSawScript.h"

using namespace engine;

namespace {

using Size = std::pair<int, int>;
// The game a slot of several games is pinned to.
enum class Pin { None, Jigsaw, Robot, SeeSaw };
using Slot = std::pair<const char*, Pin>;

class ScreenShapeTest : public game_world::GameWorldTest,
                        public testing::WithParamInterface<std::tuple<Size, Slot>> {
protected:
    void TearDown() override {
        Screen::Reset();
        GameWorldTest::TearDown();
    }
};

bool UnderCamera(const Transform& t, const Transform& camera) {
    for (const Transform* p = &t; p; p = p->parent())
        if (p == &camera) return true;
    return false;
}

TEST_P(ScreenShapeTest, EveryPieceIsInView) {
    const auto [size, slot] = GetParam();
    const auto [width, height] = size;
    const auto [game, pin] = slot;
    Screen::SetResolution(width, height);
    OpenGame("M", game);
    bool pinned = true;
    if (pin == Pin::Jigsaw) pinned = KeepVariantsWith<JigsawPuzzleScript>();
    if (pin == Pin::Robot) pinned = KeepVariantsWith<robot::ChargeRobotLoader>();
    if (pin == Pin::SeeSaw) pinned = KeepVariantsWith<SeeSawScript>();
    ASSERT_TRUE(pinned) << game;
    RunFor(6.0f);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    int pieces = 0;
    for (Collider2D* collider : GameObject::FindObjectsOfType<Collider2D>()) {
        // The balls game's walls stand just outside the screen on purpose.
        if (!collider->enabled() || UnderCamera(collider->transform(), camera->transform()))
            continue;
        ++pieces;
        const Vector3 at = camera->WorldToViewportPoint(collider->bounds().center());
        EXPECT_TRUE(at.x >= 0 && at.x <= 1 && at.y >= 0 && at.y <= 1)
            << collider->gameObject().name() << " of " << game << " at viewport (" << at.x << ", "
            << at.y << ") on " << width << " x " << height;
    }
    EXPECT_GT(pieces, 0) << game << " has nothing to touch";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapeTest,
                         testing::Combine(testing::Values(Size{1024, 768}, Size{1280, 720},
                                                          Size{2400, 1080}),
                                          testing::Values(Slot{"UpperTappingGame_0", Pin::None},
                                                          Slot{"UpperTappingGame_1", Pin::None},
                                                          Slot{"TracingGame_0", Pin::None},
                                                          Slot{"UpperObjectGame_0", Pin::Jigsaw},
                                                          Slot{"UpperObjectGame_0", Pin::Robot},
                                                          Slot{"SortingGame_0", Pin::SeeSaw})));

}  // namespace
