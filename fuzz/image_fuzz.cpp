// Fuzz target: icon images arrive over the network. Decoding any bytes
// either gives an image with pixels for its whole size or leaves the texture
// as it was; it never crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/render/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto texture = engine::Texture2D::Create(4, 4);
    const std::vector<uint8_t> bytes(data, data + size);
    if (texture->LoadImage(bytes)) {
        const size_t pixels = static_cast<size_t>(texture->width()) * texture->height();
        if (texture->width() < 1 || texture->height() < 1 ||
            texture->GetPixels32().size() != pixels)
            std::abort();
    } else if (texture->width() != 4 || texture->height() != 4) {
        std::abort();  // a refused image leaves the texture unchanged
    }
    return 0;
}
