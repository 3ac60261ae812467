// One undo snapshot: a picture and a device-side copy of its paint buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"

namespace engine {
class RenderTexture;
}

namespace colouring {

class Paintable;

/// A copy of a paint buffer, owned by the history entry that holds it.
class HistoryData {
public:
    /// Copies buffer's content into a new target of the same size and
    /// settings, on the device (no read-back).
    HistoryData(Paintable* paintable, const engine::RenderTexture& buffer);

    /// The picture the copy belongs to (absent once it is destroyed).
    engine::Ref<colouring::Paintable> paintable;
    /// The copy (null once released).
    std::shared_ptr<engine::RenderTexture> buffer;

    /// Frees the copy.
    void Release();
    /// Bytes the copy holds on the device (4 per pixel; 0 once released).
    size_t bytes() const;
    /// Order of creation (older copies have smaller numbers).
    uint64_t sequence() const { return _sequence; }

private:
    uint64_t _sequence = 0;
};

}  // namespace colouring
