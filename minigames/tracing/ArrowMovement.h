// Moves a guide arrow along a stroke of the tracing game, round and round:
// every frame the arrow turns to the path's direction and steps `speed`
// units further along its Bézier path, starting again at the end. The path
// lies in the arrow's parent space, so a letter can be moved and scaled as
// a whole.
#pragma once

#include <string>

#include "engine/animation/BezierPath.h"
#include "engine/core/Component.h"

/// A guide arrow running along a path.
class ArrowMovement final : public engine::ComponentOf<ArrowMovement> {
public:
    /// The path it follows (parent space; set by the template builder).
    engine::BezierPath path;
    /// Path units per second.
    float speed = 1.5f;
    /// Distance travelled so far, path units (kept within the path's length).
    float distance = 0;

    ArrowMovement() = default;
    ArrowMovement(const ArrowMovement&) = default;

    /// Turns to the path's direction at `distance`, steps on, moves there.
    void Update() override;
    std::string TypeName() const override { return "ArrowMovement"; }
};
