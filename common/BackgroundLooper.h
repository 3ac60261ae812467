// Scrolls the main texture of its object's own material to the left at a
// steady speed, for backgrounds drawn with a repeating texture. The offset
// is not wrapped: the texture is expected to repeat.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/RendererComponent.h"

/// Scrolls a repeating background texture.
class BackgroundLooper final : public engine::ComponentOf<BackgroundLooper> {
public:
    /// Texture units per second the offset moves (towards negative x); set in the scene.
    float speed = 0;
    /// The shader property scrolled.
    static inline const std::string MainTex = "_MainTex";

    BackgroundLooper() = default;
    /// Clones keep the speed and take their own material on their first frame.
    BackgroundLooper(const BackgroundLooper& o) : ComponentOf(o), speed(o.speed) {}

    /// Takes the object's own material instance and its current offset.
    void Start() override;
    /// Moves the offset by -speed x the frame's duration.
    void Update() override;
    std::string TypeName() const override { return "BackgroundLooper"; }

    /// The current texture offset, texture units.
    engine::Vector2 offset() const { return _offset; }

private:
    engine::Vector2 _offset;
    // The renderer whose own material instance is scrolled; asked for the
    // material every frame so that a replaced material is followed.
    engine::Ref<engine::RendererComponent> _mat;
};
