// The allocator's set-up for long runs and the hand-back of free pages
// (glibc; elsewhere both report that they did nothing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/FreeMemory.h"

// The address sanitizer brings an allocator of its own in place of glibc's,
// which takes neither the settings nor the hand-back.
#if defined(__SANITIZE_ADDRESS__)
#define ALLOCATOR_REPLACED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ALLOCATOR_REPLACED 1
#endif
#endif
#ifndef ALLOCATOR_REPLACED
#define ALLOCATOR_REPLACED 0
#endif

namespace {

#if defined(__GLIBC__)
size_t MappedBytes() {
    return mallinfo2().hblkhd;
}

#define SKIP_WHEN_ALLOCATOR_REPLACED() \
    if (ALLOCATOR_REPLACED) GTEST_SKIP() << "the sanitizer's allocator replaces glibc's"

TEST(FreeMemoryTest, LargeBlocksKeepMappingsOfTheirOwnAfterALargerOneWasFreed) {
    SKIP_WHEN_ALLOCATOR_REPLACED();
    ASSERT_TRUE(engine::ConfigureAllocator());
    // Left to itself, the allocator raises its threshold for own mappings to
    // a freed mapped block's size, and the next smaller large block would
    // come from the heap, to stay resident there once freed.
    std::free(std::malloc(8u << 20));
    const size_t before = MappedBytes();
    void* block = std::malloc(2u << 20);
    ASSERT_NE(block, nullptr);
    EXPECT_GE(MappedBytes(), before + (2u << 20)) << "a 2 MiB block is a mapping of its own";
    std::free(block);
    EXPECT_EQ(MappedBytes(), before) << "and goes back to the system when freed";
}

TEST(FreeMemoryTest, FreedSmallBlocksGoBackToTheSystem) {
    SKIP_WHEN_ALLOCATOR_REPLACED();
    // Some 16 MB of small blocks, freed but for the last one, which keeps the
    // heap from shrinking at its end: their pages lie free inside the heap.
    std::vector<void*> blocks;
    for (int i = 0; i < 4000; ++i) blocks.push_back(std::malloc(4000));
    void* last = std::malloc(64);
    for (void* b : blocks) std::free(b);
    EXPECT_TRUE(engine::ReturnFreeMemory()) << "whole free pages were handed back";
    std::free(last);
}
#else
TEST(FreeMemoryTest, ElsewhereNothingIsDone) {
    EXPECT_FALSE(engine::ConfigureAllocator());
    EXPECT_FALSE(engine::ReturnFreeMemory());
}
#endif

}  // namespace
