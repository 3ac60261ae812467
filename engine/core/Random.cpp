/*
 * Turns raw 32-bit draws of one shared generator into integers, floats and points. Both Range
 * overloads draw through Below, and Value and InsideUnitCircle build on the float Range, so the
 * results after a reseed depend on the order of calls.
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

// The high half of draw times count is the result: for count 6, a draw of 2^31 gives 3. The modulo
// runs only when the low half is below count, since the threshold, here 4, is always smaller than
// count.
uint32_t Random::Below(std::mt19937& generator, uint32_t count) {
    uint64_t product = static_cast<uint64_t>(generator()) * count;
    auto low = static_cast<uint32_t>(product);
    if (low < count) {
        // Draws in the lowest (2^32 mod count) would favour some results: drawn again.
        const uint32_t threshold = (0u - count) % count;
        while (low < threshold) {
            product = static_cast<uint64_t>(generator()) * count;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32);
}

float Random::Uniform(std::mt19937& generator, float lo, float hi) {
    float unit = static_cast<float>(generator()) / 4294967296.0f;
    if (unit >= 1.0f) unit = std::nextafter(1.0f, 0.0f);  // a draw near 2^32 rounds up
    return unit * (hi - lo) + lo;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the span between two ints can exceed the int range.
    const auto count = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + Below(g_rng, count));
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    // Draw on a closed grid so that both ends can come up.
    constexpr uint32_t Steps = 0xFFFFFFu;
    float t = static_cast<float>(Below(g_rng, Steps + 1)) / static_cast<float>(Steps);
    float v = minInclusive + (maxInclusive - minInclusive) * t;
    // Rounding in the scaling could step just past an end.
    return std::min(std::max(v, minInclusive), maxInclusive);
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}

Vector2 Random::InsideUnitCircle() {
    float angle = Range(0.0f, 2.0f * Mathf::PI);
    // Area grows with the radius squared, so the root keeps points from crowding the centre: 0.25
    // gives 0.5.
    float radius = std::sqrt(Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

std::mt19937& Random::Generator() {
    return g_rng;
}

}  // namespace engine
