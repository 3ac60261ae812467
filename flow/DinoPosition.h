// Keeps the selection screen's mascot standing just left of the first
// letter button, touching it, wherever the scroll view moves that letter.
// Once the scroll view's content has its buttons, the mascot keeps the
// vertical and depth offset it had from the first letter and takes, as its
// horizontal offset, half the letter's width plus half its own (canvas
// units, through the canvas scale factor and the main camera turned into
// world units).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

/// The mascot beside the first letter.
class DinoPosition final : public engine::ComponentOf<DinoPosition> {
public:
    DinoPosition() = default;
    /// A copy measures its offset again.
    DinoPosition(const DinoPosition& other)
        : ComponentOf(other), content(other.content), canvas(other.canvas) {}

    /// The scroll view's content, whose children are the letter buttons.
    engine::Ref<engine::GameObject> content;
    /// The canvas, for its scale factor.
    engine::Ref<engine::ui::Canvas> canvas;

    /// World units of a length in screen pixels through a camera of that
    /// orthographic size and pixel height: size × pixels × 2 ÷ height.
    static float PixelsToWorldUnits(float pixels, float orthographicSize, int pixelHeight);

    /// True until the offset from the first letter is known.
    bool isLoading() const { return _loading; }
    /// The offset kept between the first letter and the mascot, world units.
    engine::Vector3 offset() const { return _diff; }

    /// After the scroll view has moved its content in the frame.
    int ExecutionOrder() const override { return 100; }
    /// Starts measuring.
    void Start() override;
    /// Follows the first letter once measured.
    void LateUpdate() override;

private:
    engine::Routine Measure();

    engine::Ref<engine::GameObject> _firstAlphabet;
    engine::Vector3 _diff{};
    bool _loading = true;
};
