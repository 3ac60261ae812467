// Keeps a child's paint: every picture of the scene shows what was painted
// on it when the scene opens again. When it starts it loads each picture's
// file (SaveLoad) from folderName; it saves a picture again at the end of
// every stroke on it and after an undo or redo changed it, so a process
// that is killed loses at most the stroke in progress.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace colouring {

class Paintable;

/// Loads the scene's pictures when it starts and saves each one it changed.
class PictureKeeper final : public engine::ComponentOf<PictureKeeper> {
public:
    /// Folder of the picture files, under the persistent-data folder.
    static constexpr const char* DefaultFolder = "Paintings";

    /// Where the pictures are kept (persistent-data relative).
    std::string folderName = DefaultFolder;

    PictureKeeper() = default;
    PictureKeeper(const PictureKeeper& o)
        : engine::ComponentOf<PictureKeeper>(o), folderName(o.folderName) {}

    /// Saves the picture now; false (and an error line) when it cannot be written.
    bool Keep(Paintable& picture);
    /// Loads every picture of the scene that has a file; the count loaded.
    int LoadAll();
    /// Pictures saved since the component woke (tests, the on-screen note).
    int saves() const { return _saves; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "PictureKeeper"; }

private:
    engine::SubscriptionId _strokes = 0, _restores = 0;
    int _saves = 0;
};

}  // namespace colouring
