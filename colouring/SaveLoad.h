// The image file of a paint surface: ⟨persistent data⟩/⟨folder⟩/⟨picture
// name⟩.png, holding the buffer at its full size as an RGBA PNG. Every
// Paintable adds one to its object.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace colouring {

class Paintable;

/// Saves, loads and deletes the picture file of the Paintable on the same object.
class SaveLoad final : public engine::ComponentOf<SaveLoad> {
public:
    /// Writes the buffer as a PNG, replacing the file; makes the folder when
    /// missing. Throws std::runtime_error when the folder or file cannot be written.
    void SavePNG(const std::string& folderName);
    /// Reads the file into the buffer, scaled to the buffer's size. Nothing
    /// happens (false) when the folder or file is missing; a file that is
    /// not an image leaves the buffer as it was (false, one error line).
    bool LoadPNG(const std::string& folderName);
    /// Deletes the file when it exists.
    void DeletePNG(const std::string& folderName);
    /// The file's path (⟨persistent⟩/⟨folder⟩/⟨picture name⟩.png); "" without a surface.
    std::string FilePath(const std::string& folderName) const;

    std::string TypeName() const override { return "SaveLoad"; }

private:
    Paintable* Surface() const;
};

}  // namespace colouring
