// An interface element showing a texture (a render target such as a video
// frame, or any texture) over its rectangle; uvRect picks the part shown.
#pragma once

#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {
class Texture;
}

namespace engine::ui {

/// A texture in the interface.
class RawImage final : public ComponentOf<RawImage, Graphic> {
public:
    RawImage() = default;
    RawImage(const RawImage&) = default;

    /// The texture shown (null: a plain rectangle of the colour).
    const std::shared_ptr<Texture>& texture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture> t) { _texture = std::move(t); }
    /// Part of the texture shown, texture coordinates (default 0, 0, 1, 1).
    Rect uvRect() const { return _uv; }
    void SetUvRect(Rect r) { _uv = r; }

    void DrawUi(detail::DrawContext& context) override;
    std::string TypeName() const override { return "RawImage"; }

private:
    std::shared_ptr<Texture> _texture;
    Rect _uv{0, 0, 1, 1};
};

}  // namespace engine::ui
