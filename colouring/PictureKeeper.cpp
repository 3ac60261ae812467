/*
 * Saves a picture whenever a stroke on it ends or the history restores it, and loads the saved
 * pictures at the start. Both events lead to Keep, which logs a failed save instead of letting the
 * exception reach whoever fired the event.
 */
#include "colouring/PictureKeeper.h"

#include <exception>

#include "colouring/HistoryController.h"
#include "colouring/InputController.h"
#include "colouring/Paintable.h"
#include "colouring/SaveLoad.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace colouring {

void PictureKeeper::Awake() {
    // The handler holds a Ref, not a bare this, so a call after the keeper is gone does nothing.
    engine::Ref<PictureKeeper> self(this);
    auto keep = [self](Paintable* p) {
        if (PictureKeeper* k = self.get(); k && p) k->Keep(*p);
    };
    _strokes = InputController::OnStrokeEnded().Subscribe(this, keep);
    _restores = HistoryController::OnRestored().Subscribe(this, keep);
}

void PictureKeeper::OnDestroy() {
    InputController::OnStrokeEnded().Unsubscribe(_strokes);
    HistoryController::OnRestored().Unsubscribe(_restores);
}

void PictureKeeper::Start() {
    LoadAll();
}

int PictureKeeper::LoadAll() {
    int loaded = 0;
    for (Paintable* p : engine::GameObject::FindObjectsOfType<Paintable>())
        if (p->SaveLoad() && p->SaveLoad()->LoadPNG(folderName)) ++loaded;
    return loaded;
}

bool PictureKeeper::Keep(Paintable& picture) {
    if (!picture.SaveLoad()) return false;
    try {
        picture.SaveLoad()->SavePNG(folderName);
    } catch (const std::exception& e) {
        // The paint stays on screen; the next stroke tries again.
        engine::Debug::LogError(std::string("Picture not saved: ") + e.what());
        return false;
    }
    ++_saves;
    return true;
}

}  // namespace colouring
