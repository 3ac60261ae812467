/*
 * Lowers the horizontal texture offset a little each frame, starting from the offset the material
 * had at Start.
 */
#include "common/BackgroundLooper.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void BackgroundLooper::Start() {
    engine::RendererComponent* renderer = gameObject().GetComponent<engine::RendererComponent>();
    if (!renderer) {
        engine::Debug::LogError("BackgroundLooper on '" + name() + "': the object has no renderer");
        return;
    }
    _mat = engine::Ref<engine::RendererComponent>(renderer);
    _offset = renderer->material().GetTextureOffset(MainTex);
}

void BackgroundLooper::Update() {
    engine::RendererComponent* renderer = _mat.get();
    // Without a renderer at Start the reference stays empty, so the error is logged once, not
    // every frame.
    if (!renderer) return;
    // At speed 0.5, a frame of 0.02 s takes the offset from 0 to -0.01.
    _offset.x = _offset.x - speed * engine::Time::deltaTime();
    renderer->material().SetTextureOffset(MainTex, _offset);
}
