// The one shared random generator of the engine. Game code draws from it
// through these static operations; a run started with --seed N repeats.
#pragma once

#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace engine {

/// Shared random generator. Main thread only.
class Random {
public:
    /// Reseeds the shared generator.
    static void InitState(uint32_t seed);
    /// An integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive] (both ends included).
    static float Range(float minInclusive, float maxInclusive);
    /// A float in [0, 1], both ends included.
    static float Value();
    /// A point inside the unit disc (uniform over its area).
    static Vector2 InsideUnitCircle();
    /// The generator itself, for algorithms that take a URBG.
    static std::mt19937& Generator();

    // Draws from any generator of this type that give the same numbers with
    // every standard library. The standard leaves its distributions'
    // algorithms to each library, so with them a seeded run in the browser
    // (libc++) would not repeat the desktop's (libstdc++); these follow
    // libstdc++'s, so the desktop's seeded runs stay as they were.

    /// An integer in [0, count) for count > 0 (Lemire's nearly divisionless method).
    static uint32_t Below(std::mt19937& generator, uint32_t count);
    /// A float in [lo, hi) (or [hi, lo)), scaled from one draw.
    static float Uniform(std::mt19937& generator, float lo, float hi);
};

}  // namespace engine
