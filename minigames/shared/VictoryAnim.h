// The victory display of a won game: the victory clip, a shower of stars
// placed uniformly over the visible screen, then the game screen's
// completion routine started on the game's own component (so it ends with
// the game: a game left during the 3.5 s wait loads nothing).
//
//     minigames::VictoryAnim(*this, spawnStar.get(), {.clip = "victory_2", .starZ = -2});
//
// Variants: the rope game starts no completion at all (its loader does);
// the tangram game showers 15 stars; the tracing game adds a star on the
// finished letter to the shower.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace minigames {

/// How a game's victory display runs.
struct VictoryOptions {
    std::string clip = "victory_1";  ///< the victory clip (registry name); "" plays none
    int starCount = 20;              ///< stars of the shower
    std::optional<float> starZ;      ///< replaces the stars' z (default: z = 0)
    bool startCompletion = true;     ///< start GameScreenHandler::OnGameComplete on owner
};

/// The visible screen in world units through the main camera: the screen
/// corners (0, 0) and (width, height) converted to world points. A zero
/// rectangle when there is no main camera.
engine::Rect ScreenWorldRect();

/// A point for one star of the shower: y uniform between the bottom and top
/// edges, then x between the left and right edges (ends included).
engine::Vector3 RandomScreenPoint(const engine::Rect& world, float z = 0);

/// Plays the display now (see the file comment). Returns the victory
/// clip's length in seconds (0 when it has none).
float VictoryAnim(engine::Component& owner, const engine::GameObject* starTemplate,
                  const VictoryOptions& options = {});

/// How the stage stays alive after a win, until the game screen's panel
/// closes over it and the game goes.
struct EncoreOptions {
    float interval = 0.4f;       ///< seconds between two beats
    int starsPerBeat = 2;        ///< stars spawned at random screen points on each beat
    std::optional<float> starZ;  ///< replaces the stars' z (default: z = 0)
    /// Called on every beat (a mascot's hop); may be empty.
    std::function<void()> beat;
};

/// Keeps the won game's stage alive: a few stars and the beat every
/// interval, first after one interval, for as long as owner lives (the
/// routine is owner's, so it ends when the game is destroyed).
engine::RoutineHandle StartEncore(engine::Component& owner, const engine::GameObject* starTemplate,
                                  EncoreOptions options = {});

}  // namespace minigames
