/*
 * Keeps the set of current holder names and shows the panel while that set is not empty.
 */
#include "services/TouchBlockHandler.h"

void TouchBlockHandler::Start() {
    // Holds taken before the first frame are dropped here.
    _holders.clear();
    Apply();
}

void TouchBlockHandler::BlockTouch(bool value) {
    BlockTouch(SharedHolder, value);
}

void TouchBlockHandler::BlockTouch(std::string_view holder, bool value) {
    if (value) {
        // Names are unique in the set, so blocking twice under one name needs a single release.
        _holders.emplace(holder);
    } else if (auto it = _holders.find(holder); it != _holders.end()) {
        _holders.erase(it);
    }
    Apply();
}

bool TouchBlockHandler::IsTouchEnabled() const {
    engine::GameObject* panel = touchBlockPanel.get();
    return panel && panel->activeSelf();
}

bool TouchBlockHandler::IsHeldBy(std::string_view holder) const {
    return _holders.find(holder) != _holders.end();
}

void TouchBlockHandler::Apply() {
    if (engine::GameObject* panel = touchBlockPanel.get()) panel->SetActive(!_holders.empty());
}
