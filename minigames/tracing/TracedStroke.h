// What the tracing game's stamps need of the stroke being traced: where
// its centre line is, which stroke it is, and a word when the finger is
// pressed again. The path handler is the stroke; the scratch effect asks
// through this, so the two need not know each other both ways.
#pragma once

#include "engine/core/Math.h"

/// The stroke being traced.
class TracedStroke {
public:
    /// The point of the current stroke's centre line nearest to a world
    /// point (the point itself when the stroke has no line), world units.
    virtual engine::Vector2 NearestOnCurrentStroke(engine::Vector2 world) const = 0;
    /// Index of the current stroke.
    virtual int currentStroke() const = 0;
    /// The finger was pressed again: a drag ignored since the point left
    /// the stroke counts down.
    virtual void PressedAgain() = 0;

    /// The stroke of the live path handler (null when none lives); defined
    /// with the path handler.
    static TracedStroke* Current();

protected:
    TracedStroke() = default;
    TracedStroke(const TracedStroke&) = default;
    TracedStroke& operator=(const TracedStroke&) = default;
    ~TracedStroke() = default;
};
