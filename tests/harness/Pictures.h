// Picture files for tests of what the game decodes from outside: a real PNG
// whose header announces another size (with a correct checksum, so only a
// size check can refuse it before a decoder allocates for it).
#pragma once

#include <cstdint>
#include <vector>

namespace testing_harness {

/// A small PNG (4 x 4 pixels of data) whose header says width x height.
std::vector<uint8_t> PngClaimingSize(uint32_t width, uint32_t height);
/// A 4 x 4 PNG with a text chunk whose checksum is wrong: decoders read the
/// picture and warn about the chunk.
std::vector<uint8_t> PngWithDamagedTextChunk();

}  // namespace testing_harness
