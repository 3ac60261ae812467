/*
 * Draws numbers from one file-wide Mersenne Twister, so results depend on the seed and on the
 * order of calls.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {
std::mt19937 g_rng{12345u};
}

void Random::InitState(uint32_t seed) {
    g_rng.seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    // Returns without drawing, so an empty range leaves the sequence unmoved; it also keeps
    // maxExclusive - 1 from overflowing at the lowest int.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(g_rng);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    // Draw on a closed grid so that both ends can come up.
    constexpr uint32_t Steps = 0xFFFFFFu;
    std::uniform_int_distribution<uint32_t> d(0, Steps);
    // Steps is 2^24 - 1, so each drawn integer converts to float exactly.
    float t = static_cast<float>(d(g_rng)) / static_cast<float>(Steps);
    float v = minInclusive + (maxInclusive - minInclusive) * t;
    // Rounding above can overshoot an end.
    return std::min(std::max(v, minInclusive), maxInclusive);
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}

Vector2 Random::InsideUnitCircle() {
    float angle = Range(0.0f, 2.0f * Mathf::PI);
    // The root evens out density: a quarter of draws (Value() up to 0.25) land within radius 0.5,
    // a quarter of the area.
    float radius = std::sqrt(Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

std::mt19937& Random::Generator() {
    return g_rng;
}

}  // namespace engine
