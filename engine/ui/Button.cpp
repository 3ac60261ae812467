/*
 * Clicks made from code pass the interactable and enabled checks here.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::Press() {
    if (interactable() && isActiveAndEnabled()) Clicked();
}

}  // namespace engine::ui
