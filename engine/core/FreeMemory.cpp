#include "engine/core/FreeMemory.h"

#include <cstdlib>  // defines __GLIBC__ on glibc, which the checks below need
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

bool ConfigureAllocator() {
#if defined(__GLIBC__)
    // Each thread that allocates would get an arena of its own that keeps its
    // high-water mark (the render worker's temporary pictures, the sound and
    // decoding threads), and the allocator's threshold for own mappings rises
    // to the largest block freed so far (up to 32 MiB), after which large
    // pictures come from the heap and stay resident there.
    return mallopt(M_ARENA_MAX, 2) == 1 && mallopt(M_MMAP_THRESHOLD, MappedBlockBytes) == 1;
#else
    return false;
#endif
}

bool ReturnFreeMemory() {
#if defined(__GLIBC__)
    return malloc_trim(0) != 0;
#else
    return false;
#endif
}

}  // namespace engine
