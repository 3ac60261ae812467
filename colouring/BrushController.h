// The brush state every stroke reads: kind, colour, size, rotation, the
// brush and pattern pictures with their stamp meshes and materials, and the
// colours of the mirror brush's copies. Buttons change it through the
// setters; no setter checks its value.
//
// Set the public fields before the component wakes (build the object
// inactive, add and fill the component, then activate it): on waking it
// applies the pictures and the pattern scale to both materials and meshes.
#pragma once

#include <memory>
#include <vector>

#include "colouring/BrushType.h"
#include "colouring/SpriteToMesh.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Material;
class Mesh;
class Sprite;
}  // namespace engine

namespace colouring {

/// The scene's brush settings (one per scene).
class BrushController final : public engine::ComponentOf<BrushController> {
public:
    colouring::BrushType brushType = colouring::BrushType::Stroke;
    /// Mirror copies take lineColors[k] instead of brushColor; cleared on waking and by
    /// SetBrushColor.
    bool useMultipleColors = false;
    /// Copies the mirror brush draws.
    int lineCount = 6;
    /// Brush size factor.
    float brushScale = 1;
    /// Rotation of every stamp about the view axis, degrees.
    float brushRotation = 0;
    /// Tiling scale handed to the pattern material.
    float patternScale = 1;
    /// Paint colour.
    engine::Color brushColor = engine::Color::black();
    /// Stamps run through the rainbow instead of brushColor (cleared by SetBrushColor).
    bool rainbow = false;
    /// Brush stamp shape.
    std::shared_ptr<engine::Sprite> brushTexture;
    /// Pattern stamp picture.
    std::shared_ptr<engine::Sprite> patternTexture;
    /// Draws the brush stamps (stroke, marker, spray, mirror, eraser).
    std::shared_ptr<engine::Material> brushMat;
    /// Draws the pattern stamps.
    std::shared_ptr<engine::Material> patternhMat;
    /// Colours of the mirror copies by copy number (at least lineCount when used).
    std::vector<engine::Color> lineColors;

    BrushController() = default;
    BrushController(const BrushController&) = default;

    colouring::BrushType BrushType() const { return brushType; }
    bool UseMultipleColors() const { return useMultipleColors; }
    /// lineCount as a float.
    float LineCount() const { return static_cast<float>(lineCount); }
    float BrushScale() const { return brushScale; }
    /// Degrees.
    float BrushRotation() const { return brushRotation; }
    engine::Color BrushColor() const { return brushColor; }
    /// Mesh of brushTexture (null without one).
    const std::shared_ptr<engine::Mesh>& BrushMesh() const { return _brushMesh; }
    /// Mesh of patternTexture (null without one).
    const std::shared_ptr<engine::Mesh>& PatternMesh() const { return _patternMesh; }
    const std::shared_ptr<engine::Material>& BrushMat() const { return brushMat; }
    /// patternhMat.
    const std::shared_ptr<engine::Material>& PatternMat() const { return patternhMat; }
    const std::vector<engine::Color>& LineColors() const { return lineColors; }

    void SetBrushType(colouring::BrushType type) { brushType = type; }
    void SetBrushScale(float scale) { brushScale = scale; }
    /// Degrees.
    void SetBrushRotation(float degrees) { brushRotation = degrees; }
    /// Also switches the mirror brush back to the one colour, and rainbow paint off.
    void SetBrushColor(engine::Color colour);
    /// The brush picture: "_BrushTex" of brushMat and BrushMesh follow it.
    void SetBrushTexture(std::shared_ptr<engine::Sprite> sprite);
    /// The pattern picture: "_BrushTex" of patternhMat and PatternMesh follow it.
    void SetPatternTexture(std::shared_ptr<engine::Sprite> sprite);
    /// Also sets "_PatternScale" of patternhMat.
    void SetPatternScale(float scale);
    void SetMirrorPatternCount(int count) { lineCount = count; }
    void SetBrushColorMultiple(bool on) { useMultipleColors = on; }
    /// Rainbow paint on or off.
    void SetRainbow(bool on) { rainbow = on; }

    void Awake() override;
    std::string TypeName() const override { return "BrushController"; }

private:
    SpriteToMesh _spriteToMesh;
    std::shared_ptr<engine::Mesh> _brushMesh;
    std::shared_ptr<engine::Mesh> _patternMesh;
};

}  // namespace colouring
