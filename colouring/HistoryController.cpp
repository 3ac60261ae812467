#include "colouring/HistoryController.h"

#include "colouring/InputController.h"
#include "colouring/Paintable.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"

namespace colouring {

HistoryController::HistoryController(const HistoryController& o)
    : engine::ComponentOf<HistoryController>(o),
      inputController(o.inputController),
      memoryBudget(o.memoryBudget) {}

void HistoryController::Awake() {
    engine::Ref<HistoryController> self(this);
    _subscription = InputController::OnFoundPaintable().Subscribe(this, [self] {
        if (HistoryController* h = self.get()) h->OnStrokeStarted();
    });
}

void HistoryController::OnDestroy() {
    InputController::OnFoundPaintable().Unsubscribe(_subscription);
    ResetHistory();
}

size_t HistoryController::memoryUsed() const {
    size_t n = 0;
    for (const HistoryData& e : _undoStack) n += e.bytes();
    for (const HistoryData& e : _redoStack) n += e.bytes();
    return n;
}

void HistoryController::OnStrokeStarted() {
    InputController* input = inputController.get();
    if (!input) input = engine::GameObject::FindObjectOfType<InputController>();
    Paintable* p = input ? input->ActivePaintable() : nullptr;
    if (!p || !p->Buffer()) return;
    // The redo entries go first, so that they never push older undo states out of the budget.
    if (_t != 0) {
        ClearStack(_redoStack);
        _t = 0;
    }
    Push(_undoStack, *p);
}

void HistoryController::Push(std::vector<HistoryData>& stack, Paintable& paintable) {
    stack.emplace_back(&paintable, *paintable.Buffer());
    Trim();
}

void HistoryController::Trim() {
    // Snapshots of destroyed pictures can never be used again.
    for (std::vector<HistoryData>* stack : {&_undoStack, &_redoStack})
        std::erase_if(*stack, [](HistoryData& e) {
            if (e.paintable) return false;
            e.Release();
            return true;
        });
    size_t used = memoryUsed();
    while (used > memoryBudget && (!_undoStack.empty() || !_redoStack.empty())) {
        // Each stack is pushed in time order, so its oldest entry is at the bottom.
        std::vector<HistoryData>* oldest = &_undoStack;
        if (_undoStack.empty() ||
            (!_redoStack.empty() && _redoStack.front().sequence() < _undoStack.front().sequence()))
            oldest = &_redoStack;
        used -= oldest->front().bytes();
        oldest->front().Release();
        oldest->erase(oldest->begin());
    }
}

void HistoryController::ClearStack(std::vector<HistoryData>& stack) {
    for (HistoryData& e : stack) e.Release();
    stack.clear();
}

bool HistoryController::Step(std::vector<HistoryData>& from, std::vector<HistoryData>& to) {
    while (!from.empty()) {
        HistoryData e = std::move(from.back());
        from.pop_back();
        Paintable* p = e.paintable.get();
        if (!p || !p->Buffer() || !e.buffer) {
            e.Release();  // its picture is gone: skip it
            continue;
        }
        Push(to, *p);
        engine::Graphics::Blit(*e.buffer, *p->Buffer());
        e.Release();
        OnRestored().Invoke(p);
        return true;
    }
    return false;
}

engine::Event<Paintable*>& HistoryController::OnRestored() {
    static engine::Event<Paintable*> event;
    return event;
}

void HistoryController::Undo() {
    if (Step(_undoStack, _redoStack)) --_t;
}

void HistoryController::Redo() {
    if (Step(_redoStack, _undoStack)) ++_t;
}

void HistoryController::ResetHistory() {
    ClearStack(_undoStack);
    ClearStack(_redoStack);
    _t = 0;
}

}  // namespace colouring
