#include "engine/core/FreeMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void ConfigureAllocator() {
#if defined(__GLIBC__)
    // Each thread that allocates would get an arena of its own that keeps its
    // high-water mark (the render worker's temporary pictures, the sound and
    // decoding threads), and the allocator's threshold for own mappings rises
    // to the largest block freed so far (up to 32 MiB), after which large
    // pictures come from the heap and stay resident there.
    mallopt(M_ARENA_MAX, 2);
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

void ReturnFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine
