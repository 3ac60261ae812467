// Square pictures of the painted pictures: a temporary camera copied from the
// main camera, moved to x = -2 and seeing only the layer "ColorObject",
// renders once into a 1024 x 1024 target that is written as a PNG under the
// persistent-data folder, or into a screen-sized picture kept in memory.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Sprite;
}

namespace colouring {

/// Screenshots of the painted pictures (static, main thread only).
class PaintableScreenshot {
public:
    /// Side of the saved square, pixels.
    static constexpr int Size = 1024;
    /// Renders the pictures and writes ⟨persistent⟩/⟨folder⟩/⟨file⟩.png (1024
    /// x 1024 RGBA). Throws std::runtime_error when it cannot be written or
    /// there is no main camera or graphics device.
    static void Save(const std::string& folderName, const std::string& fileName,
                     engine::Color backgroundColor);
    /// Renders the pictures at the screen's size, unmoved, into a picture in
    /// memory (pivot at its centre); null without a main camera or device.
    static std::shared_ptr<engine::Sprite> SaveTemp(engine::Color backgroundColor);
    /// The saved file as a picture over the whole decoded image, pivot at its
    /// centre; null when the folder or file is missing or it is not an image.
    static std::shared_ptr<engine::Sprite> Load(const std::string& folderName,
                                                const std::string& fileName);
    /// Deletes the file when it exists.
    static void Delete(const std::string& folderName, const std::string& fileName);
};

}  // namespace colouring
