/*
 * Sizes the object once from the main camera's orthographic size and the screen's aspect.
 */
#include "common/BackgroundScaler.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

void BackgroundScaler::Start() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::Debug::LogError("BackgroundScaler on '" + name() + "': no main camera to cover");
        return;
    }
    const float o = camera->orthographicSize();
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // The orthographic size is half the view's height: 5 on a 1920 x 1080 screen gives a scale of
    // about (17.78, 10, 0).
    transform().SetLocalScale({2 * o * w / h, 2 * o, 0});
}
