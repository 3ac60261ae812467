// Stroke-by-stroke undo and redo for every paintable picture of the scene.
// At the start of each stroke (InputController::OnFoundPaintable) the
// picture's pixels are noted and an entry is pushed on the undo stack; at
// the stroke's end (OnStrokeEnded) the entry keeps, compressed, just the
// rectangle the stroke changed as it was before. Undo puts the latest
// entry's pixels back and keeps the replaced ones for Redo, and Redo does
// the reverse. A new stroke after an undo drops the redo entries.
//
// The entries together stay within memoryBudget bytes: when a new one
// would pass it, the oldest entries (of either stack) are released first.
// A stroke of a child's size takes some kilobytes, a whole-picture fill a
// few, so the default budget holds hundreds of strokes. Entries whose
// picture has been destroyed are skipped by Undo and Redo and released.
#pragma once

#include <cstddef>
#include <vector>

#include "colouring/HistoryData.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace colouring {

class InputController;

/// The scene's undo history.
class HistoryController final : public engine::ComponentOf<HistoryController> {
public:
    /// Default memoryBudget: 64 MB of compressed snapshots.
    static constexpr size_t DefaultMemoryBudget = 64u * 1024u * 1024u;

    /// Source of the active surface (the scene's when unset).
    engine::Ref<InputController> inputController;
    /// Largest number of bytes all snapshots may hold together.
    size_t memoryBudget = DefaultMemoryBudget;

    HistoryController() = default;
    /// A clone starts with an empty history.
    HistoryController(const HistoryController& o);

    /// Fired after an undo, a redo or a change made by code (EndChange)
    /// changed a picture, with that picture (shared by every HistoryController).
    static engine::Event<Paintable*>& OnRestored();

    /// Returns the latest stroke's picture to its state before it.
    void Undo();
    /// Brings back the most recently undone state.
    void Redo();
    /// Releases every snapshot; t = 0.
    void ResetHistory();
    /// Starts an undoable change of the picture made by code (a Clear
    /// button, a region fill), as a stroke starts; EndChange keeps it.
    void BeginChange(Paintable& picture);
    void EndChange(Paintable& picture);

    const std::vector<HistoryData>& undoStack() const { return _undoStack; }
    const std::vector<HistoryData>& redoStack() const { return _redoStack; }
    /// Undo/redo balance: 0 after a stroke or reset, -1 per undo, +1 per redo.
    int t() const { return _t; }
    /// Bytes held by every snapshot now.
    size_t memoryUsed() const;

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "HistoryController"; }

private:
    void OnStrokeStarted();
    // Keeps what the open stroke changed in its entry.
    void CloseStroke();
    // Pushes a copy of the picture's buffer, then keeps the history within budget.
    void Push(std::vector<HistoryData>& stack, Paintable& paintable, PixelArea area);
    void Trim();
    static void ClearStack(std::vector<HistoryData>& stack);
    // Moves the top live entry of from back into its picture, pushing the
    // picture's current state onto to; false when from holds none.
    bool Step(std::vector<HistoryData>& from, std::vector<HistoryData>& to);

    std::vector<HistoryData> _undoStack;
    std::vector<HistoryData> _redoStack;
    int _t = 0;
    engine::SubscriptionId _subscription = 0, _ends = 0;
    // The picture of the stroke in progress and its pixels before it.
    engine::Ref<Paintable> _open;
    std::vector<engine::Color32> _before;
};

}  // namespace colouring
