// Scene 0: the long-lived services object and sound registry, then the
// splash video on the scene's camera, with a backdrop that looks like the
// video's first frame (its sky and grass) for the frames drawn before the
// video is open.
#include "content/audio/SoundRegistry.h"
#include "content/scenes/Scenes.h"
#include "content/services/ServicesObject.h"
#include "engine/core/GameObject.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/SplashScreenHandler.h"

namespace content {

namespace {

// The first frame of the splash video (tools/splash): sky, and a band of
// grass along the bottom. The sun and the cloud come with the video.
constexpr engine::Color SplashSky = engine::Color::FromBytes(140, 212, 255);
constexpr engine::Color SplashGrass = engine::Color::FromBytes(120, 205, 90);

engine::GameObject& BuildBackdrop() {
    engine::GameObject& backdrop = engine::GameObject::Create("Splash Backdrop");
    engine::GameObject& grass = engine::GameObject::Create("Grass");
    grass.transform().SetParent(&backdrop.transform());
    // The video's 28 x 4 world units, from a quarter-size picture (drawing
    // the full-size one would hold up the first frame).
    grass.transform().SetPosition({0, -7.6f, 0});
    grass.transform().SetLocalScale({4, 4, 1});
    grass.AddComponent<engine::SpriteRenderer>().SetSprite(
        engine::Sprite::RoundedRect(700, 100, 30, SplashGrass));
    return backdrop;
}

}  // namespace

void BuildSplashScene() {
    BuildServicesObject();
    BuildSoundRegistry();

    engine::GameObject& camera = CreateMainCamera();
    camera.GetComponent<engine::Camera>()->SetBackgroundColor(SplashSky);
    auto& video = camera.AddComponent<engine::VideoPlayer>();
    video.playOnAwake = false;
    video.renderMode = engine::VideoRenderMode::CameraFarPlane;

    engine::GameObject& splash = engine::GameObject::Create("SplashScreenHandler");
    auto& handler = splash.AddComponent<SplashScreenHandler>();
    handler.mainCamera = &camera;
    handler.backdrop = &BuildBackdrop();
}

}  // namespace content
