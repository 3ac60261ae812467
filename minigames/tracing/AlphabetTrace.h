// A second, self-contained way to trace one stroke: the finger carries a
// trace point from one end of the stroke to the other while it stays inside
// the stroke's collider; reaching the far end completes the stroke through
// the path handler. Leaving the stroke or lifting the finger early drops
// the trace point and shows both ends again; a finished trace keeps its
// point wherever the finger goes afterwards.
//
// OnStartTrace(end) begins a trace at either end: the trace point is made
// from tracePointPrefab at that end (the letters of the game trace with the
// path handler's points instead and carry no AlphabetTrace).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

/// Tracing of one stroke between two end points.
class AlphabetTrace final : public engine::ComponentOf<AlphabetTrace> {
public:
    /// The two ends of the stroke, each with a sprite.
    engine::Ref<engine::GameObject> point1;
    engine::Ref<engine::GameObject> point2;
    /// The stroke, with a 2D collider.
    engine::Ref<engine::GameObject> tracePath;
    /// The end the trace started from and the end it must reach.
    engine::Ref<engine::GameObject> startPoint;
    engine::Ref<engine::GameObject> endPoint;
    /// The moving point, with a 2D collider (absent between traces).
    engine::Ref<engine::GameObject> tracePoint;
    /// The template OnStartTrace makes the trace point from.
    engine::Ref<engine::GameObject> tracePointPrefab;
    /// True once the far end was reached.
    bool isPatternComplete = false;

    AlphabetTrace() = default;
    AlphabetTrace(const AlphabetTrace&) = default;

    /// Begins a trace at one end (nothing while a trace point exists).
    void OnStartTrace(engine::GameObject* point);

    /// Shows both ends.
    void Start() override;
    /// Carries the trace point under the held finger, or drops it.
    void Update() override;
    std::string TypeName() const override { return "AlphabetTrace"; }

private:
    void ShowEnds(bool point1On, bool point2On);
    void DropTracePoint();
};
