// The template builders of the mini-games, one per game (each in its own
// file of content/games/). The table in GameTemplates.cpp names them.
#pragma once

namespace engine {
class GameObject;
}

namespace content {

/// The egg tapping game (both tapping slots, either case).
engine::GameObject* EggGameTemplate();
/// The letter tracing game (both tracing slots, the case CurrentLetter holds).
engine::GameObject* TracingGameTemplate();

/// The jigsaw-car game (an object game, either case), built from the jigsaw
/// and words tables; null, with one error line naming the bad entry, when a
/// table cannot be used.
engine::GameObject* JigsawGameTemplate();

/// The see-saw case-sorting game (a sorting game).
engine::GameObject* SeeSawGameTemplate();

/// Pop the balls (variant 1 of both tapping slots, in the slot's case).
engine::GameObject* BallsGameTemplate();
/// Charge the robot (an object game, capitals in either slot).
engine::GameObject* ChargeRobotGameTemplate();
/// The boat picture game (an object game, the letter in the slot's case).
engine::GameObject* BoatGameTemplate();
/// Rope letters (a sorting game, both forms of the letter).
engine::GameObject* RopeLettersGameTemplate();

/// The tangram letter game (an object game, either case), built from the
/// tangram table; null, with one error line naming the bad entry, when the
/// table cannot be used.
engine::GameObject* TangramGameTemplate();
/// The upper and lower sorting game (a sorting game).
engine::GameObject* UpperLowerGameTemplate();

}  // namespace content
