// Runs the strokes of one letter of the tracing game.
//
// The letter object holds this component on a child; `paths` are the
// stroke objects in tracing order. A stroke object carries a 2D collider
// over the band a finger may cover around the stroke and, by index:
//   child 1  the end zone, with a 2D collider;
//   child 2  the point "p1" the child drags, with a 2D collider and a
//            DragDropHandler (for "Small_i"/"Small_j", child 2 of stroke 1 is
//            the dot, with a ClickHandler);
// and somewhere below it an object named "p1temp" marking where a point
// returns to after a release off the end zone.
//
// One stroke is open at a time. Dragging the point moves it under the
// finger while it stays on the band (stamps of colour are laid under it,
// ScratchCardEffect.h); leaving the band sends the point back to the
// stroke's start, erases that attempt's stamps and ignores the drag until
// the finger is pressed again. A release anywhere but the end zone also
// sends the point back to the start, but the colour laid so far stays (the
// next attempt lays a new list of stamps). Whenever the point is sent back
// the child hears a soft "slip" and sees the point wobble, so the jump back
// is never silent. Releasing on the end zone, once the point has been
// carried along the stroke, completes the stroke: its filled picture shows
// and the next stroke opens. After the last stroke the finished letter
// shows, its name is spoken, and the victory display of the other games
// plays ("victory_1", a star on the letter and a shower of stars over the
// screen), which starts the game screen's completion routine on this
// component.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider2D.h"
#include "minigames/tracing/TracedStroke.h"

/// The stroke sequence of one tracing letter.
class AlphabetPathHandler final : public engine::ComponentOf<AlphabetPathHandler>,
                                  public TracedStroke {
public:
    /// Name of the clip played when a point is picked up and released.
    static constexpr const char* ClickClip = "tracing_clickandrelease";
    /// Name of the victory clip.
    static constexpr const char* VictoryClip = "victory_1";
    /// Name of the soft clip played when the point is sent back to its start.
    static constexpr const char* SlipClip = "tracing_slip";
    /// The wobble of a point sent back: a scale punch, seconds, vibrato.
    static constexpr float WobblePunch = 0.35f;
    static constexpr float WobbleSeconds = 0.4f;
    static constexpr int WobbleVibrato = 8;
    /// Seconds from the last stroke to the letter's name, and from the name to the victory.
    static constexpr float NameDelay = 0.5f;
    static constexpr float VictoryDelay = 1.0f;

    /// The stroke objects in tracing order (set by the template builder).
    std::vector<engine::Ref<engine::GameObject>> paths;
    /// Star burst template spawned on the finished letter.
    engine::Ref<engine::GameObject> spawnStar;
    /// The finished letter picture, inactive until the end.
    engine::Ref<engine::GameObject> originalSprite;
    /// The tracing overlay (guides), hidden at the end.
    engine::Ref<engine::GameObject> frontObj;
    /// One filled-stroke picture per stroke, shown when that stroke is done.
    std::vector<engine::Ref<engine::GameObject>> _masks;
    /// Each stroke's centre line in its stroke object's local space, in
    /// tracing order (set by the template builder). A release on the end zone completes
    /// the stroke only once the point has been carried along most of this
    /// line, so a closed stroke (an "O") whose end meets its start is traced
    /// round and not just tapped. Empty lines (or none) skip that check.
    std::vector<std::vector<engine::Vector2>> strokeLines;

    /// Index of the current stroke; only grows.
    int currentCount = 0;
    /// 1 after the point has left the stroke, until the next press.
    int DragCount = 0;
    /// The 2D collider of each stroke object, in order (filled on the first frame).
    std::vector<engine::Ref<engine::Collider2D>> pathColliders;

    AlphabetPathHandler() = default;
    AlphabetPathHandler(const AlphabetPathHandler&) = default;

    /// The last handler created (null when it is gone).
    static AlphabetPathHandler* Instance();

    /// Begin drag of a point: the click clip.
    void OnDragStart(engine::GameObject* point, engine::Vector3 originalPos);
    /// Every frame of a drag: moves the point to pos while it stays on the
    /// current stroke, else sends it back and erases the attempt.
    void CheckDrag(engine::GameObject* point, engine::Vector3 pos);
    /// Release after a drag: completes the stroke on its end zone, else
    /// returns the point to "p1temp", keeping the colour laid so far.
    void CheckAns(engine::GameObject* point, engine::Vector3 originalPos);
    /// Tap on the dot of i or j: completes that stroke.
    void CheckIfClicked(engine::GameObject* dot);
    /// Shows the current stroke filled, clears the stamps and opens the next
    /// stroke, or starts the completion after the last.
    void pathComplete();
    /// Opens stroke index (the others close); its point's position is where
    /// the point returns to.
    void EnablePath(int index);
    /// The 2D collider of the current stroke object (null past the last).
    engine::Collider2D* GetCurrentPathCollider() const;
    /// A star burst at the position, at the scene root.
    void SpawnStar(engine::Vector3 position);

    /// The point of the current stroke's centre line nearest to a world
    /// point (the point itself when the stroke has no line), world units.
    engine::Vector2 NearestOnCurrentStroke(engine::Vector2 world) const override;
    /// currentCount.
    int currentStroke() const override { return currentCount; }
    /// Counts DragCount down (not below 0).
    void PressedAgain() override {
        if (DragCount > 0) --DragCount;
    }
    /// Where the current stroke's point returns to, world units.
    engine::Vector3 initialPosition() const { return _initialPos; }
    /// How far along the current stroke the point has been carried, world units.
    float progress() const { return _progress; }
    /// Whether the completion routine has started.
    bool isComplete() const { return _complete; }
    /// Times the point was sent back to its start (the slip sign shown).
    int sendBacks() const { return _sendBacks; }

    /// Becomes the instance.
    void Awake() override;
    /// Subscribes the points (and the dot), gathers the colliders, opens stroke 0.
    void Start() override;
    /// Hides the first stroke's guide once the second stroke is open.
    void Update() override;
    /// Clears the instance when it is this one.
    void OnDestroy() override;
    std::string TypeName() const override { return "AlphabetPathHandler"; }

private:
    engine::Routine Completion();
    void SendBack(engine::GameObject& point, engine::Vector3 to, bool eraseAttempt);
    void Wobble(engine::GameObject& point);
    void TrackProgress(engine::Vector3 worldPos);
    bool CarriedFarEnough() const;
    std::vector<engine::Vector2> CurrentLineWorld() const;

    engine::Vector3 _initialPos;
    float _progress = 0;
    bool _complete = false;
    int _sendBacks = 0;
    engine::Tween _wobble;
    static inline engine::Ref<AlphabetPathHandler> _instance;
};
