/*
 * Matches the camera to the screen's shape, then derives one scale factor for the background from
 * the camera's width. The steps build on each other: screen size gives the aspect, aspect and
 * orthographic size give the width, and width over sprite width gives the scale.
 */
#include "common/detail/BackgroundFit.h"

#include "common/detail/NumberText.h"
#include "engine/core/Debug.h"
#include "engine/platform/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace common_detail {

void FitBackgroundToCamera(engine::Camera* camera, engine::GameObject* backgroundImage,
                           const std::string& who) {
    if (!camera) {
        engine::Debug::LogError(who + ": no main camera to fit the background to");
        return;
    }
    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    engine::Debug::Log("ScreenResolution:" + engine::ToString(engine::Vector2(
                                                 static_cast<float>(w), static_cast<float>(h))));
    // The casts avoid integer division: 1920 by 1080 gives about 1.78, not 1.
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    engine::Debug::Log("DeviceScreenAspect:" + NumberText(aspect));
    camera->SetAspect(aspect);

    const float cameraHeight = camera->orthographicSize() * 100.0f * 2.0f;
    const float cameraWidth = cameraHeight * aspect;
    engine::Debug::Log("Camera height:" + NumberText(cameraHeight));
    engine::Debug::Log("Camera width:" + NumberText(cameraWidth));

    engine::SpriteRenderer* renderer =
        backgroundImage ? backgroundImage->GetComponent<engine::SpriteRenderer>() : nullptr;
    // Also keeps a zero sprite width out of the division below. The camera already has its new
    // aspect here.
    if (!renderer || !renderer->sprite() || renderer->sprite()->rect().width <= 0) {
        engine::Debug::LogError(who + ": the background has no sprite to scale");
        return;
    }
    // An orthographic size of 5 gives a height of 1000; at aspect 2 the width is 2000, so a sprite
    // 1000 wide is scaled by 2. Both axes share the factor, which keeps the picture's proportions.
    const float s = cameraWidth / renderer->sprite()->rect().width;
    backgroundImage->transform().SetLocalScale({s, s, 1});
}

}  // namespace common_detail
