#include "common/Library/Extensions/DictionaryExtension.h"

#include <chrono>

namespace common_detail {

uint64_t NextShuffleSeed() {
    static uint64_t counter = 0;
    auto ticks =
        static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    // splitmix64 of the clock and the call number, so nearby seeds spread out.
    uint64_t z = ticks + 0x9E3779B97F4A7C15ull * ++counter;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace common_detail
