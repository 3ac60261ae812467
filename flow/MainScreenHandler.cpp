/*
 * Passes the two button clicks on to the services object, without which neither has a visible
 * effect.
 */
#include "flow/MainScreenHandler.h"

#include "flow/SelectionScreenHandler.h"
#include "services/CommonSound.h"
#include "services/GameScene.h"
#include "services/PluginManager.h"

void MainScreenHandler::OnPlayButtonClicked() {
    // The page number is static and outlasts the scenes, so the last visit's page would otherwise
    // open again.
    SelectionScreenHandler::ScrollSnapPanelNumber = 0;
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
