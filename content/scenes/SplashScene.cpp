// Scene 0: the long-lived services object and sound registry, then the
// splash video on the scene's camera, with a backdrop that looks like the
// video's first frame (its sky and grass, flow/SplashTitle.h) for the frames
// drawn before the video is open. A build that plays no video draws the
// video's title animation live over the backdrop.
#include "content/audio/SoundRegistry.h"
#include "content/scenes/Scenes.h"
#include "content/services/ServicesObject.h"
#include "engine/core/GameObject.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/SplashScreenHandler.h"
#include "flow/SplashTitle.h"

namespace content {

namespace {

engine::GameObject& BuildBackdrop() {
    engine::GameObject& backdrop = engine::GameObject::Create("Splash Backdrop");
    engine::GameObject& grass = engine::GameObject::Create("Grass");
    grass.transform().SetParent(&backdrop.transform());
    // The video's 28 x 4 world units, from a quarter-size picture (drawing
    // the full-size one would hold up the first frame).
    grass.transform().SetPosition({0, SplashTitle::GrassY, 0});
    grass.transform().SetLocalScale({4, 4, 1});
    grass.AddComponent<engine::SpriteRenderer>().SetSprite(engine::Sprite::RoundedRect(
        static_cast<int>(SplashTitle::GrassWidth * 25),
        static_cast<int>(SplashTitle::GrassHeight * 25), 30, SplashTitle::Grass));
    return backdrop;
}

}  // namespace

void BuildSplashScene() {
    BuildServicesObject();
    BuildSoundRegistry();

    engine::GameObject& camera = CreateMainCamera();
    camera.GetComponent<engine::Camera>()->SetBackgroundColor(SplashTitle::Sky);
    auto& video = camera.AddComponent<engine::VideoPlayer>();
    video.playOnAwake = false;
    video.renderMode = engine::VideoRenderMode::CameraFarPlane;

    engine::GameObject& splash = engine::GameObject::Create("SplashScreenHandler");
    auto& handler = splash.AddComponent<SplashScreenHandler>();
    handler.mainCamera = &camera;
    handler.backdrop = &BuildBackdrop();
    handler.drawsTitleLive = !engine::VideoPlayer::playsVideo();
}

}  // namespace content
