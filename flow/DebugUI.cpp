/*
 * Keeps the last started overlay in a static reference, so HideGrid needs no object.
 */
#include "flow/DebugUI.h"

#include "flow/FlowStartOptions.h"

void DebugUI::ShowGrid() {
    if (engine::GameObject* g = grid.get()) g->SetActive(true);
}

void DebugUI::HideGrid() {
    DebugUI* ui = Instance();
    if (!ui) return;
    if (engine::GameObject* g = ui->grid.get()) g->SetActive(false);
}

DebugUI* DebugUI::Instance() {
    return _instance.get();
}

void DebugUI::Start() {
    _instance = this;
    // Replaces whatever active state the grid had before.
    if (engine::GameObject* g = grid.get()) g->SetActive(FlowStartOptions::debugGrid);
}
