/*
 * Records each stroke in two steps and replays the records for undo and redo. BeginChange copies
 * the picture's pixels into _before and pushes an entry with an empty area as a placeholder;
 * CloseStroke later swaps it for one holding the old pixels of the changed rectangle. Strokes
 * arrive through InputController's two events, while code can call BeginChange and EndChange
 * itself. At most one change is open at a time, in _open, and starting another, undoing or redoing
 * closes it first.
 */
#include "colouring/HistoryController.h"

#include "colouring/InputController.h"
#include "colouring/Paintable.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"

namespace colouring {

HistoryController::HistoryController(const HistoryController& o)
    : engine::ComponentOf<HistoryController>(o),
      inputController(o.inputController),
      memoryBudget(o.memoryBudget) {}

void HistoryController::Awake() {
    engine::Ref<HistoryController> self(this);
    // The handlers hold a Ref instead of a bare this, so a call that comes after the component is
    // gone finds nothing and returns.
    _subscription = InputController::OnFoundPaintable().Subscribe(this, [self] {
        if (HistoryController* h = self.get()) h->OnStrokeStarted();
    });
    _ends = InputController::OnStrokeEnded().Subscribe(this, [self](Paintable* p) {
        HistoryController* h = self.get();
        if (!h || !p || h->_open.get() != p) return;
        // Stamps still queued for the picture (their frame drew none) are
        // drawn before the next stroke starts, which closes this one then.
        InputController* input = h->inputController.get();
        if (!input) input = engine::GameObject::FindObjectOfType<InputController>();
        if (input && input->PointsPaintable() == p) return;
        h->CloseStroke();
    });
}

void HistoryController::OnDestroy() {
    InputController::OnFoundPaintable().Unsubscribe(_subscription);
    InputController::OnStrokeEnded().Unsubscribe(_ends);
    ResetHistory();
}

void HistoryController::BeginChange(Paintable& picture) {
    // This must come before ResetChangedArea below: closing the earlier stroke reads the changed
    // rectangle that the reset wipes, possibly of this same picture.
    CloseStroke();
    if (!picture.Buffer()) return;
    // Each undo lowers _t by one and each redo raises it, so after two undos and one redo it is -1
    // and one redo entry can remain. At 0 the redo stack is already empty.
    if (_t != 0) {
        ClearStack(_redoStack);
        _t = 0;
    }
    _open = engine::Ref<Paintable>(&picture);
    _before = picture.Buffer()->GetPixels32();
    picture.ResetChangedArea();
    Push(_undoStack, picture, {});
}

void HistoryController::EndChange(Paintable& picture) {
    if (_open.get() != &picture) return;
    CloseStroke();
    OnRestored().Invoke(&picture);
}

void HistoryController::CloseStroke() {
    Paintable* p = _open.get();
    _open.Reset();
    if (!p || !p->Buffer() || _undoStack.empty()) return;
    HistoryData& top = _undoStack.back();
    // Only the untouched placeholder of this picture may be replaced. An entry that already has an
    // area is finished, and the top may belong to another picture if Trim dropped the placeholder.
    if (top.paintable.get() != p || !top.area.empty() || top.released()) return;
    top = HistoryData(p, _before, p->Buffer()->width(), p->changedArea());
    Trim();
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
    // The redo entries go first (BeginChange), so that they never push older
    // undo states out of the budget.
    if (p && p->Buffer()) BeginChange(*p);
}

void HistoryController::Push(std::vector<HistoryData>& stack, Paintable& paintable,
                             PixelArea area) {
    stack.emplace_back(&paintable, paintable.Buffer()->GetPixels32(), paintable.Buffer()->width(),
                       area);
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
    // With a budget of 100 bytes and entries of 40, 40 and 40, the oldest goes and 80 remain. An
    // entry larger than the whole budget is dropped too, as the loop may empty both stacks.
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
        // The entry is moved out and popped before Push, because Push calls Trim, which may erase
        // from either stack and would invalidate a reference into it.
        HistoryData e = std::move(from.back());
        from.pop_back();
        Paintable* p = e.paintable.get();
        if (!p || !p->Buffer() || e.released()) {
            e.Release();  // its picture is gone: skip it
            continue;
        }
        // What the area holds now goes to the other stack, then the kept pixels come back.
        Push(to, *p, e.area);
        e.RestoreInto(*p);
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
    // A stroke still in progress gets its pixels stored here, so that it is the one undone.
    CloseStroke();
    if (Step(_undoStack, _redoStack)) --_t;
}

void HistoryController::Redo() {
    CloseStroke();
    if (Step(_redoStack, _undoStack)) ++_t;
}

void HistoryController::ResetHistory() {
    _open.Reset();
    ClearStack(_undoStack);
    ClearStack(_redoStack);
    _t = 0;
}

}  // namespace colouring
