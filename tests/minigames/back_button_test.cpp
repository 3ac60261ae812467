// Nothing a child can touch comes under the game screen's back button while
// a game plays, in any game, on any screen shape: a piece there cannot be
// pressed (the button takes the press first) and a tap aimed at it leaves
// the game. Each game is played to its end by its bot, looking at every
// frame; pieces that move on their own (balls, swaying letters, a boat)
// are the ones at risk.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "DragGameWorld.h"
#include "PinnedGames.h"
#include "autoplay/BotRegistry.h"
#include "common/ClickHandler.h"
#include "common/DragDropHandler.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "minigames/rope/RopeABC_GameManager.h"
#include "minigames/shared/ScreenButtons.h"

using namespace engine;

namespace {

using Size = std::pair<int, int>;
using pinned_games::Pin;
using pinned_games::PinTo;
using pinned_games::UnderCamera;
struct Slot {
    const char* name;
    Pin pin;
};
void PrintTo(const Slot& s, std::ostream* os) {
    *os << s.name << " pin " << static_cast<int>(s.pin);
}

class BackButtonTest : public drag_games::BotGameTest,
                       public testing::WithParamInterface<std::tuple<Size, Slot>> {
protected:
    void TearDown() override {
        Screen::Reset();
        BotGameTest::TearDown();
    }
};

// A collider whose object (or an ancestor) takes presses, and that no
// finger holds now (a piece in the hand may pass anywhere).
bool Pressable(const Collider2D& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        const auto* drag = g.GetComponent<DragDropHandler>();
        const auto* click = g.GetComponent<ClickHandler>();
        if (drag && drag->enabled()) return !drag->isTouched();
        if (click && click->enabled()) return true;
    }
    return false;
}

bool Meets(const Bounds& b, const Rect& r) {
    return b.max.x > r.x && b.min.x < r.xMax() && b.max.y > r.y && b.min.y < r.yMax();
}

TEST_P(BackButtonTest, NoPieceComesUnderTheBackButton) {
    const auto [size, slot] = GetParam();
    Screen::SetResolution(size.first, size.second);
    OpenGame("M", slot.name);
    ASSERT_TRUE(PinTo(slot.pin)) << slot.name;
    GameScreenHandler* screen = GameScreenHandler::Instance();
    const int slotIndex = screen->currentGame();
    int frames = 0, pieces = 0;
    std::string offender;
    while (screen->currentGame() == slotIndex && frames < 60 * 80) {
        Step();
        ++frames;
        GameObject* game = screen->currentGamePrefab();
        if (!bots->bot && game) {
            std::string name;
            bots->bot = autoplay::MakeBotFor(*game, autoplay::BotOptions{1}, name);
        }
        const std::optional<Rect> button = minigames::BackButtonWorldRect();
        ASSERT_TRUE(button);
        Camera* camera = Camera::main();
        for (Collider2D* c : GameObject::FindObjectsOfType<Collider2D>()) {
            if (!c->isActiveAndEnabled() || UnderCamera(c->transform(), camera->transform()) ||
                !Pressable(*c))
                continue;
            ++pieces;
            if (Meets(c->bounds(), *button) && offender.empty())
                offender = c->gameObject().name() + " at frame " + std::to_string(frames) +
                           " reaching (" + std::to_string(c->bounds().min.x) + ", " +
                           std::to_string(c->bounds().max.y) + ")";
        }
        // The rope game's clouds are its drop targets: their pictures too.
        if (auto* rope = GameObject::FindObjectOfType<rope::RopeABC_GameManager>())
            for (const auto& cloud : rope->cloudText)
                if (cloud)
                    for (const auto* r : cloud->GetComponentsInChildren<SpriteRenderer>())
                        if (Meets(r->bounds(), *button) && offender.empty())
                            offender = "cloud " + cloud->name();
    }
    EXPECT_NE(screen->currentGame(), slotIndex) << "the bot never finished " << slot.name;
    EXPECT_GT(pieces, 0);
    EXPECT_EQ(offender, "") << "under the back button in " << slot.name << " on " << size.first
                            << " x " << size.second;
}

INSTANTIATE_TEST_SUITE_P(
    Games, BackButtonTest,
    testing::Combine(
        testing::Values(Size{1024, 768}, Size{1280, 720}, Size{2400, 1080}),
        testing::Values(Slot{"UpperTappingGame_0", Pin::None},
                        Slot{"UpperTappingGame_1", Pin::None}, Slot{"TracingGame_0", Pin::None},
                        Slot{"UpperObjectGame_0", Pin::Jigsaw},
                        Slot{"UpperObjectGame_0", Pin::Robot},
                        Slot{"UpperObjectGame_0", Pin::Tangram},
                        Slot{"UpperObjectGame_0", Pin::Boat}, Slot{"SortingGame_0", Pin::SeeSaw},
                        Slot{"SortingGame_0", Pin::Rope}, Slot{"SortingGame_0", Pin::UpperLower})));

}  // namespace
