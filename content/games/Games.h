// The template builders of the mini-games, one per game (each in its own
// file of content/games/). The table in GameTemplates.cpp names them.
#pragma once

namespace engine {
class GameObject;
}

namespace content {

/// The egg tapping game (both tapping slots, either case).
engine::GameObject* EggGameTemplate();
/// Pop the balls (variant 1 of both tapping slots, in the slot's case).
engine::GameObject* BallsGameTemplate();
/// Charge the robot (an object game, capitals in either slot).
engine::GameObject* ChargeRobotGameTemplate();

}  // namespace content
