/*
 * Start takes one of three ways: straight to the game screen, the live title, or the video. The
 * live title ends by the clock in LateUpdate, the video through its end event in EndReached. Both
 * share _switched, so the scene switch is asked for once, and a _titleEnds of zero or more tells
 * LateUpdate that the live title is running.
 */
#include "flow/SplashScreenHandler.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "flow/CategoryManager.h"
#include "flow/FlowStartOptions.h"
#include "flow/SplashTitle.h"
#include "services/GameScene.h"
#include "services/PluginManager.h"

void SplashScreenHandler::Start() {
    PluginManager* facade = PluginManager::Instance();
    if (FlowStartOptions::SkipsToGameScreen()) {
        auto letter = FlowStartOptions::NormalizeLetter(FlowStartOptions::startLetter);
        // Set before the switch, because the sound registry reads the selected letter when the
        // game screen becomes active.
        CategoryManager::SelectedCategory = letter ? *letter : std::string(DefaultLetter);
        _switched = true;
        if (facade) facade->SwitchScene(GameScene::GameScreen);
        return;
    }

    if (facade) facade->LoadAsset<engine::GameObject>(std::string(PreloadedTemplate));

    if (drawsTitleLive) {
        // Framed as the video is shown, so that it looks the same on any screen.
        engine::Camera* view = mainCamera ? mainCamera->GetComponent<engine::Camera>() : nullptr;
        if (view) view->SetAspect(SplashTitle::Aspect);
        SplashTitle::Build();
        _titleEnds = engine::Time::timeAsDouble() + SplashTitle::Seconds;
        return;
    }

    engine::GameObject* camera = mainCamera.get();
    engine::VideoPlayer* player = camera ? camera->GetComponent<engine::VideoPlayer>() : nullptr;
    if (!player) {
        engine::Debug::LogError("Splash screen: the camera carries no video player");
        // Without a player no end event would ever arrive, so the switch is made here.
        _switched = true;
        if (facade) facade->SwitchScene(GameScene::MainScreen);
        return;
    }
    player->playOnAwake = false;
    player->SetUrl(engine::Application::streamingAssetsPath() + "/" + std::string(VideoFile));
    player->isLooping = false;
    player->openInBackground = true;
    // Subscribed before Play, so that an end reported at once is still heard.
    player->loopPointReached.Subscribe(this, [this](engine::VideoPlayer& vp) { EndReached(vp); });
    player->Play();
}

void SplashScreenHandler::LateUpdate() {
    if (_titleEnds >= 0) {
        // The small tolerance lets a frame that falls short of the end only by rounding count as
        // the end, instead of waiting one frame more.
        if (!_switched && engine::Time::timeAsDouble() + 1e-6 >= _titleEnds) {
            _switched = true;
            if (PluginManager* facade = PluginManager::Instance())
                facade->SwitchScene(GameScene::MainScreen);
        }
        return;
    }
    engine::GameObject* shown = backdrop.get();
    if (!shown || !shown->activeSelf()) return;
    engine::GameObject* camera = mainCamera.get();
    engine::VideoPlayer* player = camera ? camera->GetComponent<engine::VideoPlayer>() : nullptr;
    if (player && player->framesShown() > 0) shown->SetActive(false);
}

void SplashScreenHandler::EndReached(engine::VideoPlayer& /*videoPlayer*/) {
    if (_switched) return;
    _switched = true;
    if (PluginManager* facade = PluginManager::Instance())
        facade->SwitchScene(GameScene::MainScreen);
}
