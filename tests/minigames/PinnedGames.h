// Slots that pick among several games, pinned to one of them, for the tests
// that play every game on every screen shape.
#pragma once

#include "GameWorld.h"
#include "engine/core/Transform.h"
#include "minigames/boat/BoatGame_GameManager.h"
#include "minigames/jigsaw/JigsawPuzzleScript.h"
#include "minigames/robot/ChargeRobotLoader.h"
#include "minigames/rope/RopeABC_Loader.h"
#include "minigames/seesaw/SeeSawScript.h"
#include "minigames/tangram/TangramLoader.h"
#include "minigames/upperlower/SortUpperAndLowerScript.h"

namespace pinned_games {

/// The game a slot of several games is pinned to (None: the slot holds one).
enum class Pin { None, Jigsaw, Robot, Tangram, Boat, SeeSaw, Rope, UpperLower };

/// Keeps, in the open slot, only the variants of the pinned game. Call right
/// after opening the slot, before its loader's first frame; false when the
/// slot has no such game.
inline bool PinTo(Pin pin) {
    using World = game_world::GameWorldTest;
    switch (pin) {
        case Pin::None:
            return true;
        case Pin::Jigsaw:
            return World::KeepVariantsWith<JigsawPuzzleScript>();
        case Pin::Robot:
            return World::KeepVariantsWith<robot::ChargeRobotLoader>();
        case Pin::Tangram:
            return World::KeepVariantsWith<TangramLoader>();
        case Pin::Boat:
            return World::KeepVariantsWith<boat::BoatGame_GameManager>();
        case Pin::SeeSaw:
            return World::KeepVariantsWith<SeeSawScript>();
        case Pin::Rope:
            return World::KeepVariantsWith<rope::RopeABC_Loader>();
        case Pin::UpperLower:
            return World::KeepVariantsWith<SortUpperAndLowerScript>();
    }
    return false;
}

/// True when the transform is the camera's or hangs below it (what the
/// camera carries, such as its backdrop, moves with the view).
inline bool UnderCamera(const engine::Transform& t, const engine::Transform& camera) {
    for (const engine::Transform* p = &t; p; p = p->parent())
        if (p == &camera) return true;
    return false;
}

}  // namespace pinned_games
