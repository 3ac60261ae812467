// Shows a video inside a canvas image: on its first frame it creates a
// render target the size of a canvas rectangle, shows it in the raw image
// on its own object and makes the video player there render into it.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

/// Routes a video player into a raw image through a render target.
class CreateRenderTexture final : public engine::ComponentOf<CreateRenderTexture> {
public:
    CreateRenderTexture() = default;
    /// A copy makes its own target on its first frame.
    CreateRenderTexture(const CreateRenderTexture& other)
        : ComponentOf(other), canvasRectTransform(other.canvasRectTransform) {}

    /// The rectangle whose size (whole canvas units) the render target takes.
    engine::Ref<engine::ui::RectTransform> canvasRectTransform;

    /// The target made on the first frame (null before it).
    const std::shared_ptr<engine::RenderTexture>& renderTexture() const { return _renderTexture; }

    /// Makes the target and connects the image and the player to it.
    void Start() override;

private:
    engine::Ref<engine::VideoPlayer> _videoPlayer;
    engine::Ref<engine::ui::RawImage> _image;
    std::shared_ptr<engine::RenderTexture> _renderTexture;
};
