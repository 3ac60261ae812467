/*
 * Builds awkward PNG files by encoding a real 4 x 4 picture and patching its bytes. One function
 * rewrites the size fields and then the header's checksum; the other inserts an extra chunk with a
 * spoiled checksum.
 */
#include "harness/Pictures.h"

#include <string>

#include "engine/render/Texture2D.h"

namespace testing_harness {
namespace {

uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBigEndian(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

}  // namespace

std::vector<uint8_t> PngClaimingSize(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png =
        engine::Texture2D::Create(4, 4, engine::Color::white())->EncodeToPNG();
    // Signature (8), then IHDR: length (4), "IHDR" (4), 13 bytes of data, CRC (4).
    PutBigEndian(png, 16, width);
    PutBigEndian(png, 20, height);
    // The checksum covers type and data, 4 + 13 = 17 bytes from offset 12, so it is stored at 29
    // and must follow both size writes.
    PutBigEndian(png, 29, Crc32(png.data() + 12, 17));
    return png;
}

std::vector<uint8_t> PngWithDamagedTextChunk() {
    std::vector<uint8_t> png =
        engine::Texture2D::Create(4, 4, engine::Color::white())->EncodeToPNG();
    // After the signature (8) and IHDR (25): a tEXt chunk with a wrong CRC.
    const std::string text = "Comment\0hello";
    std::vector<uint8_t> chunk(12 + text.size());
    PutBigEndian(chunk, 0, static_cast<uint32_t>(text.size()));
    const char kind[4] = {'t', 'E', 'X', 't'};
    std::copy(kind, kind + 4, chunk.begin() + 4);
    std::copy(text.begin(), text.end(), chunk.begin() + 8);
    // Flipping the lowest bit guarantees a mismatch.
    PutBigEndian(chunk, 8 + text.size(), Crc32(chunk.data() + 4, 4 + text.size()) ^ 1u);
    png.insert(png.begin() + 33, chunk.begin(), chunk.end());
    return png;
}

}  // namespace testing_harness
