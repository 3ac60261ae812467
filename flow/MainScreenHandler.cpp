#include "flow/MainScreenHandler.h"

#include "flow/SelectionScreenHandler.h"
#include "services/CommonSound.h"
#include "services/GameScene.h"
#include "services/PluginManager.h"
#include "services/ProgressStore.h"

void MainScreenHandler::OnPlayButtonClicked() {
    // The selection opens on the page of the letter to play next.
    SelectionScreenHandler::ScrollSnapPanelNumber = 0;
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
