// Hides one element while a panel lies over it: the settings' close button
// while the parental gate (with a close button of its own at nearly the same
// place) is open over the settings, so a parent sees one close button.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace content {

/// Keeps `hidden` off while `cover` is open; put it on the covered panel.
class HideWhileCovered final : public engine::ComponentOf<HideWhileCovered> {
public:
    engine::Ref<engine::GameObject> hidden;
    engine::Ref<engine::GameObject> cover;

    void LateUpdate() override {
        engine::GameObject* h = hidden.get();
        engine::GameObject* c = cover.get();
        if (!h || !c) return;
        const bool show = !c->activeInHierarchy();
        if (h->activeSelf() != show) h->SetActive(show);
    }
    std::string TypeName() const override { return "HideWhileCovered"; }
};

}  // namespace content
