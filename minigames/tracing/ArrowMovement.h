// Moves a guide arrow along a stroke of the tracing game, round and round:
// every frame the arrow turns to the path's direction and steps `speed`
// units further along it. The path lies in the arrow's parent space, so a
// letter can be moved and scaled as a whole.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "minigames/tracing/ArrowPath.h"

/// A guide arrow running along a path.
class ArrowMovement final : public engine::ComponentOf<ArrowMovement> {
public:
    /// The path it follows (parent space; set in content).
    tracing::ArrowPath path;
    /// Path units per second.
    float speed = 1.5f;
    /// Distance travelled so far, path units.
    float distance = 0;

    ArrowMovement() = default;
    ArrowMovement(const ArrowMovement&) = default;

    /// Turns to the path's direction at `distance`, steps on, moves there.
    void Update() override;
    std::string TypeName() const override { return "ArrowMovement"; }
};
