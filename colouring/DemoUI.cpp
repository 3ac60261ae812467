/*
 * Turns button presses into calls on the scene's BrushController and saves a picture found through
 * InputController. Awake looks both up once and keeps them in Refs; every action reads its Ref
 * again on each press and does nothing when it is empty, so the panel also works in a scene that
 * has neither. The brush actions differ just in the type they set, except Mirror, which also
 * switches the colour mode first.
 */
#include "colouring/DemoUI.h"

#include "colouring/BrushController.h"
#include "colouring/InputController.h"
#include "colouring/Paintable.h"
#include "colouring/SaveLoad.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace colouring {

void DemoUI::Awake() {
    brushController =
        engine::Ref<BrushController>(engine::GameObject::FindObjectOfType<BrushController>());
    inputController =
        engine::Ref<InputController>(engine::GameObject::FindObjectOfType<InputController>());
    if (BrushController* b = brushController.get()) b->SetBrushType(BrushType::Stroke);
}

void DemoUI::Stroke() {
    if (BrushController* b = brushController.get()) b->SetBrushType(BrushType::Stroke);
}
void DemoUI::Marker() {
    if (BrushController* b = brushController.get()) b->SetBrushType(BrushType::Marker);
}
void DemoUI::Spray() {
    if (BrushController* b = brushController.get()) b->SetBrushType(BrushType::Spray);
}
void DemoUI::Pattern() {
    if (BrushController* b = brushController.get()) b->SetBrushType(BrushType::Pattern);
}
void DemoUI::Fill() {
    if (BrushController* b = brushController.get()) b->SetBrushType(BrushType::Fill);
}
void DemoUI::Mirror() {
    if (BrushController* b = brushController.get()) {
        b->SetBrushColorMultiple(true);
        b->SetBrushType(BrushType::Mirror);
    }
}
void DemoUI::Eraser() {
    if (BrushController* b = brushController.get()) b->SetBrushType(BrushType::Eraser);
}

void DemoUI::Color() {
    BrushController* b = brushController.get();
    if (!b) return;
    const float h = engine::Random::Value(), s = engine::Random::Value(),
                v = engine::Random::Value();
    b->SetBrushColor(engine::Color::HSVToRGB(h, s, v, 1));
}

bool DemoUI::Save() {
    InputController* input = inputController.get();
    // Between strokes no surface is active: the picture painted last is saved then.
    Paintable* p = input ? input->ActivePaintable() : nullptr;
    // EndStroke clears the active surface but leaves LastPaintable set, which is what makes this
    // fallback work. Without an InputController p stays null and the next line returns false.
    if (!p && input) p = input->LastPaintable();
    if (!p || !p->SaveLoad()) return false;
    p->SaveLoad()->SavePNG(SaveFolder);
    return true;
}

}  // namespace colouring
