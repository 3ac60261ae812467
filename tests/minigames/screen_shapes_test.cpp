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
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

using Size = std::pair<int, int>;
using Slot = std::pair<const char*, int>;  // template and the seed that picks its variant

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
    const auto [game, seed] = slot;
    Random::InitState(static_cast<uint32_t>(seed));
    Screen::SetResolution(width, height);
    OpenGame("M", game);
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

INSTANTIATE_TEST_SUITE_P(
    Shapes, ScreenShapeTest,
    testing::Combine(testing::Values(Size{1024, 768}, Size{1280, 720}, Size{2400, 1080}),
                     // seeds 1 and 3 pick the jigsaw and the robot in the object slot
                     testing::Values(Slot{"UpperTappingGame_0", 1}, Slot{"UpperTappingGame_1", 1},
                                     Slot{"TracingGame_0", 1}, Slot{"UpperObjectGame_0", 1},
                                     Slot{"UpperObjectGame_0", 3}, Slot{"SortingGame_0", 1})));

}  // namespace
