// Scene 0: the long-lived services object and sound registry, then the
// splash video on the scene's camera.
#include "content/audio/SoundRegistry.h"
#include "content/scenes/Scenes.h"
#include "content/services/ServicesObject.h"
#include "engine/core/GameObject.h"
#include "engine/media/VideoPlayer.h"
#include "flow/SplashScreenHandler.h"

namespace content {

void BuildSplashScene() {
    BuildServicesObject();
    BuildSoundRegistry();

    engine::GameObject& camera = CreateMainCamera();
    auto& video = camera.AddComponent<engine::VideoPlayer>();
    video.playOnAwake = false;
    video.renderMode = engine::VideoRenderMode::CameraFarPlane;

    engine::GameObject& splash = engine::GameObject::Create("SplashScreenHandler");
    splash.AddComponent<SplashScreenHandler>().mainCamera = &camera;
}

}  // namespace content
