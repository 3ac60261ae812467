// The child's tool panel of the colouring scene, on the right of the
// screen: a picture button per brush, the current brush in the current
// colour, four brush sizes, twelve colour swatches and the rainbow, and
// undo, redo, clear, save and photo buttons. Every button is at least 64
// pixels at 1280 x 720. Save and Photo say on screen that they saved.
#pragma once

namespace engine {
class Camera;
}

namespace content::colouring {

/// Builds the panel over the camera's view; the scene's brush, input,
/// history and keeper must exist.
void BuildChildPanel(engine::Camera& camera);

}  // namespace content::colouring
