/*
 * Carries out what the main screen's buttons and the back key ask for, through the services
 * object, which is looked up on each call and may be absent. Start claims the back key and
 * OnDestroy gives it up again.
 */
#include "flow/MainScreenHandler.h"

#include <string>

#include "engine/core/Ref.h"
#include "engine/platform/Application.h"
#include "flow/SelectionScreenHandler.h"
#include "services/CommonSound.h"
#include "services/GameScene.h"
#include "services/PluginManager.h"
#include "services/ProgressStore.h"

void MainScreenHandler::OnPlayButtonClicked() {
    // The selection opens on the page of the letter to play next.
    SelectionScreenHandler::ScrollSnapPanelNumber = 0;
    // Static members carry the letter across the scene switch; the selection screen's Load reads
    // and clears it.
    SelectionScreenHandler::OpenOnLetter = std::string(1, ProgressStore::Shared().NextLetter());
    PluginManager* facade = PluginManager::Instance();
    if (!facade) return;
    facade->PlaySound(playButtonClip);
    facade->SwitchSceneAndWait(GameScene::SelectionScreen);
}

void MainScreenHandler::OnSettingsButtonClicked() {
    PluginManager* facade = PluginManager::Instance();
    if (!facade) return;
    facade->PlaySound(CommonSound::ButtonClick);
    facade->ShowSettings();
}

void MainScreenHandler::Start() {
    PluginManager* facade = PluginManager::Instance();
    if (!facade) return;
    // The services object holds the action, so it captures a Ref and does nothing once this
    // handler is gone.
    engine::Ref<MainScreenHandler> self(this);
    facade->SetBackButtonAction([self] {
        if (self) self->OnBackKeyPressed();
    });
}

void MainScreenHandler::OnDestroy() {
    if (PluginManager* facade = PluginManager::Instance()) facade->RemoveBackButtonAction();
}

void MainScreenHandler::OnBackKeyPressed() {
    PluginManager* facade = PluginManager::Instance();
    if (!facade) return;
    facade->PlaySound(CommonSound::ButtonClick);
    // Only the leaving button gets an action; staying passes none.
    facade->ShowPopUpWithDoubleButton(
        std::string(LeaveQuestion), "", std::string(LeaveLabel),
        [] { engine::Application::Quit(); }, std::string(StayLabel), nullptr);
}
