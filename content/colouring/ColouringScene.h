// The colouring scene (--colouring): four line-art pictures to paint, the
// render camera that stamps strokes into their paint buffers, the undo
// history, and a panel of brush, colour, size, undo, redo and save buttons.
#pragma once

#include "services/GameScene.h"

namespace content {

/// Scene number of the colouring scene.
inline constexpr int ColouringSceneNumber = static_cast<int>(GameScene::ColouringScreen);

/// Builds the colouring scene into the scene being loaded.
void BuildColouringScene();

}  // namespace content
