// The colouring demo panel: button actions that set the brush kind, pick a
// random colour and save the picture being painted.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace colouring {

class BrushController;
class InputController;

/// Actions for the demo panel's buttons.
class DemoUI final : public engine::ComponentOf<DemoUI> {
public:
    /// Folder the Save button writes into, under the persistent-data folder:
    /// the one the scene's pictures are kept in.
    static constexpr const char* SaveFolder = "Paintings";

    engine::Ref<colouring::BrushController> brushController;
    engine::Ref<colouring::InputController> inputController;

    DemoUI() = default;
    DemoUI(const DemoUI&) = default;

    void Stroke();
    void Marker();
    void Spray();
    void Pattern();
    void Fill();
    /// Multiple colours on, then the mirror brush.
    void Mirror();
    void Eraser();
    /// A random opaque colour (hue, saturation and value uniform in 0-1); one colour for the mirror
    /// brush.
    void Color();
    /// Saves the active surface's picture into SaveFolder, or between strokes
    /// the picture painted last; nothing before the first stroke.
    /// True when a picture was written.
    bool Save();

    /// Finds the scene's brush and input and chooses the Stroke brush.
    void Awake() override;
    std::string TypeName() const override { return "DemoUI"; }
};

}  // namespace colouring
