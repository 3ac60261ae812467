#include "services/TouchBlockHandler.h"

void TouchBlockHandler::Start() {
    BlockTouch(false);
}

void TouchBlockHandler::BlockTouch(bool value) {
    if (engine::GameObject* panel = touchBlockPanel.get()) panel->SetActive(value);
}

bool TouchBlockHandler::IsTouchEnabled() const {
    engine::GameObject* panel = touchBlockPanel.get();
    return panel && panel->activeSelf();
}
