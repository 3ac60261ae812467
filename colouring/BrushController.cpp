/*
 * Keeps the brush's materials and stamp meshes in step with its settings. Each picture setter
 * stores the sprite, hands its texture to the material and rebuilds the mesh.
 */
#include "colouring/BrushController.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"

namespace colouring {

// Sends the fields filled before waking through their own setters, since assigning them directly
// updates neither material nor mesh.
void BrushController::Awake() {
    _spriteToMesh = SpriteToMesh{};
    useMultipleColors = false;
    SetBrushTexture(brushTexture);
    SetPatternTexture(patternTexture);
    SetPatternScale(patternScale);
}

void BrushController::SetBrushColor(engine::Color colour) {
    brushColor = colour;
    useMultipleColors = false;
    rainbow = false;
}

void BrushController::SetBrushTexture(std::shared_ptr<engine::Sprite> sprite) {
    brushTexture = std::move(sprite);
    // A missing material is skipped, yet the mesh below is still rebuilt.
    if (brushMat)
        brushMat->SetTexture("_BrushTex", brushTexture ? brushTexture->texture() : nullptr);
    _brushMesh = _spriteToMesh.ConvertToMesh(brushTexture);
}

void BrushController::SetPatternTexture(std::shared_ptr<engine::Sprite> sprite) {
    patternTexture = std::move(sprite);
    if (patternhMat)
        patternhMat->SetTexture("_BrushTex", patternTexture ? patternTexture->texture() : nullptr);
    _patternMesh = _spriteToMesh.ConvertToMesh(patternTexture);
}

void BrushController::SetPatternScale(float scale) {
    patternScale = scale;
    if (patternhMat) patternhMat->SetFloat("_PatternScale", scale);
}

}  // namespace colouring
