// The mini-games on other screen shapes than the 16:9 they are laid out for:
// every piece a child can touch (an enabled 2D collider of the game) lies
// inside the camera's view on a 4:3 tablet, a 16:9 screen and a 20:9 phone,
// once the game has brought its pieces in; and the scenery fills the whole
// screen, with no plain bands at the sides or under the ground.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

#include <algorithm>
#include <cmath>
#include <memory>
#include "GameWorld.h"
#include "PinnedGames.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

using Size = std::pair<int, int>;
using pinned_games::Pin;
using pinned_games::PinTo;
using pinned_games::UnderCamera;
using Slot = std::pair<const char*, Pin>;

class ScreenShapeTest : public game_world::GameWorldTest,
                        public testing::WithParamInterface<std::tuple<Size, Slot>> {
protected:
    void TearDown() override {
        Screen::Reset();
        GameWorldTest::TearDown();
    }
};

TEST_P(ScreenShapeTest, EveryPieceIsInView) {
    const auto [size, slot] = GetParam();
    const auto [width, height] = size;
    const auto [game, pin] = slot;
    Screen::SetResolution(width, height);
    OpenGame("M", game);
    ASSERT_TRUE(PinTo(pin)) << game;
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

// The scenery reaches every edge: no corner of a drawn frame shows the
// camera's plain colour unless the scenery has that colour there too, at
// the nearest point straight across and straight up or down inside the
// 16:9 area the games are laid out in (no band beside or under the scenery).
class SceneryFillTest : public ScreenShapeTest {};

TEST_P(SceneryFillTest, TheSceneryReachesEveryCorner) {
    const auto [size, slot] = GetParam();
    const auto [width, height] = size;
    const auto [game, pin] = slot;
    Screen::SetResolution(width, height);
    if (!Renderer::instance()) Engine::AddModule(std::make_unique<Renderer>());
    ASSERT_TRUE(Renderer::instance()->ok()) << "no headless graphics device";
    OpenGame("M", game);
    ASSERT_TRUE(PinTo(pin)) << game;
    RunFor(6.0f);
    Renderer::instance()->RenderFrame();
    const std::shared_ptr<Texture2D> frame = Renderer::instance()->CaptureFrame();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width(), width);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const auto near = [](Color a, Color b) {
        return std::fabs(a.r - b.r) < 0.03f && std::fabs(a.g - b.g) < 0.03f &&
               std::fabs(a.b - b.b) < 0.03f;
    };
    const auto colourAt = [&](Vector3 world) {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return frame->GetPixel(std::clamp(static_cast<int>(s.x), 0, width - 1),
                               std::clamp(static_cast<int>(s.y), 0, height - 1));
    };
    // Just inside the 25.6 x 14.4 world units of the 16:9 layout.
    constexpr float InsideX = 12.6f, InsideY = 7.0f;
    for (const int x : {2, width - 3})
        for (const int y : {2, height - 3}) {
            const Vector3 corner =
                camera->ScreenToWorldPoint({static_cast<float>(x), static_cast<float>(y), 0});
            const Color c = frame->GetPixel(x, y);
            const Vector3 across{std::clamp(corner.x, -InsideX, InsideX), corner.y, 0};
            const Vector3 upright{corner.x, std::clamp(corner.y, -InsideY, InsideY), 0};
            const bool plain = near(c, camera->backgroundColor());
            EXPECT_FALSE(plain && !(near(c, colourAt(across)) && near(c, colourAt(upright))))
                << game << " on " << width << " x " << height << ": a band at the corner (" << x
                << ", " << y << ")";
        }
}

INSTANTIATE_TEST_SUITE_P(Shapes, SceneryFillTest,
                         testing::Combine(testing::Values(Size{1024, 768}, Size{2400, 1080}),
                                          testing::Values(Slot{"UpperObjectGame_0", Pin::Boat},
                                                          Slot{"UpperObjectGame_0", Pin::Tangram},
                                                          Slot{"SortingGame_0", Pin::Rope},
                                                          Slot{"SortingGame_0", Pin::UpperLower},
                                                          Slot{"UpperTappingGame_0", Pin::None},
                                                          Slot{"UpperTappingGame_1", Pin::None})));

}  // namespace
