/*
 * Draws a toggle's value onto its background, knob and word by polling in LateUpdate, and skips
 * whichever of these parts is absent.
 */
#include "content/services/SwitchLook.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace content {

void SwitchLook::LateUpdate() {
    const engine::ui::Toggle* t = toggle.get();
    if (t && (!_applied || t->isOn() != _shown)) Apply();
}

void SwitchLook::Apply() {
    const engine::ui::Toggle* t = toggle.get();
    if (!t) return;
    _shown = t->isOn();
    // Stays false while the toggle is absent, so the first one found is drawn even when off, which
    // matches _shown's default.
    _applied = true;
    if (engine::ui::Image* b = background.get()) b->SetColor(_shown ? onColour : offColour);
    if (engine::ui::RectTransform* k = knob.get())
        k->SetAnchoredPosition({_shown ? knobOnX : knobOffX, k->anchoredPosition().y});
    if (engine::ui::Text* s = stateText.get()) s->SetText(std::string(_shown ? OnWord : OffWord));
}

}  // namespace content
