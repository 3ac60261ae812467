/*
 * Start launches Measure, which waits for the letters and stores one offset; LateUpdate then
 * subtracts that offset from the first letter's position in every frame. The loading flag keeps
 * LateUpdate idle until the offset is complete.
 */
#include "flow/DinoPosition.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

float DinoPosition::PixelsToWorldUnits(float pixels, float orthographicSize, int pixelHeight) {
    if (pixelHeight <= 0) return 0;
    // The orthographic size is half the view's height, so with size 5 and 1000 pixels, 100 pixels
    // give 5 * 100 * 2 / 1000 = 1 unit.
    return orthographicSize * pixels * 2.0f / static_cast<float>(pixelHeight);
}

void DinoPosition::Start() {
    StartRoutine(Measure());
}

engine::Routine DinoPosition::Measure() {
    _loading = true;
    co_await engine::WaitUntil([this] {
        engine::GameObject* c = content.get();
        return c && c->transform().childCount() > 1;
    });
    engine::GameObject& first = content->transform().GetChild(0).gameObject();
    _firstAlphabet = &first;
    // Letter minus mascot, the sign LateUpdate relies on; x is replaced below when both rectangles
    // and the camera are found.
    _diff = first.transform().position() - transform().position();

    auto* letterRect = first.GetComponent<engine::ui::RectTransform>();
    auto* ownRect = gameObject().GetComponent<engine::ui::RectTransform>();
    engine::Camera* camera = engine::Camera::main();
    if (letterRect && ownRect && camera) {
        const float scale = canvas ? canvas->scaleFactor() : 1.0f;
        const float pixels = (letterRect->rect().width / 2 + ownRect->rect().width / 2) * scale;
        _diff.x = PixelsToWorldUnits(pixels, camera->orthographicSize(), camera->pixelHeight());
    } else {
        engine::Debug::LogError(
            "Mascot: needs rectangles on itself and the first letter and a main camera; it "
            "keeps its measured offset");
    }
    _loading = false;
}

void DinoPosition::LateUpdate() {
    if (_loading) return;
    engine::GameObject* first = _firstAlphabet.get();
    if (!first) return;
    transform().SetPosition(first->transform().position() - _diff);
}
