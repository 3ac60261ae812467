/*
 * Links the video player to the image by giving both the same render target, sized once in Start;
 * later changes of the rectangle do not resize it.
 */
#include "flow/CreateRenderTexture.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

void CreateRenderTexture::Start() {
    _image = gameObject().GetComponent<engine::ui::RawImage>();
    _videoPlayer = gameObject().GetComponent<engine::VideoPlayer>();
    engine::ui::RectTransform* rect = canvasRectTransform.get();
    // If a part is missing, no target is made.
    if (!rect || !_image || !_videoPlayer) {
        engine::Debug::LogError("CreateRenderTexture on \"" + name() +
                                "\" needs a canvas rectangle, a raw image and a video player");
        return;
    }
    // The cast drops the fraction: 1279.8 becomes 1279.
    const int width = static_cast<int>(rect->rect().width);
    const int height = static_cast<int>(rect->rect().height);
    _renderTexture = engine::RenderTexture::Create(width, height);
    _image->SetTexture(_renderTexture);
    _videoPlayer->renderMode = engine::VideoRenderMode::RenderTexture;
    _videoPlayer->targetTexture = _renderTexture;
}
