// Lays stamps of colour under the finger while a stroke of the tracing game
// is dragged, so the stroke fills in like a scratch card (the stamps are
// masked to the stroke's shape by the stroke's sprite mask). A stamp goes
// where the finger is, moved onto the stroke's centre line, so a finger a
// little off the centre still colours the whole width of the stroke.
//
// Stamps are grouped in one list per attempt; an attempt that is sent back
// loses its list's stamps (ClearTrace), a finished stroke loses them all
// (DeleteMaskPrefabs) and shows its filled picture instead. A stamp is laid
// only once the finger has moved MinStampDistance from the last one (or
// from where the attempt began), so a finger held still lays nothing.
//
// Stamps of stroke 0 go under the effect object itself, those of stroke k
// under its child k - 1; the builder gives the effect one child per stroke after
// the first. A stroke without a container lays no stamps (one error line).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

/// The stamps of the tracing game.
class ScratchCardEffect final : public engine::ComponentOf<ScratchCardEffect> {
public:
    /// Default distance, world units, the finger moves between two stamps.
    static constexpr float DefaultMinStampDistance = 0.15f;

    /// One colour stamp (template; set by the template builder).
    engine::Ref<engine::GameObject> maskPrefab;
    /// Stamps are laid while true (the path handler sets it during a drag on the stroke).
    bool isPressed = false;
    /// The stamps, one inner list per attempt. Every listed stamp is alive
    /// until it is destroyed and unlisted together.
    std::vector<std::vector<engine::Ref<engine::GameObject>>> maskPrefabs;
    /// The next stamp opens a new inner list.
    bool CreateNewList = true;
    /// Distance, world units, the finger moves before the next stamp.
    float minStampDistance = DefaultMinStampDistance;

    ScratchCardEffect() = default;
    ScratchCardEffect(const ScratchCardEffect& o)
        : ComponentOf(o), maskPrefab(o.maskPrefab), minStampDistance(o.minStampDistance) {}

    /// The last effect created (null when it is gone).
    static ScratchCardEffect* Instance();

    /// Destroys every stamp and empties the lists.
    void DeleteMaskPrefabs();
    /// Destroys the stamps of the current attempt (its list stays, empty).
    void ClearTrace();

    /// Index of the current inner list, -1 before the first stamp.
    int listIndex() const { return _listIndex; }
    /// Number of stamps listed (all alive).
    int stampCount() const;
    /// The container of a stroke's stamps (null when the stroke has none).
    engine::Transform* ContainerFor(int stroke) const;

    /// Becomes the instance.
    void Awake() override;
    /// Lays a stamp under the finger when due; re-arms the drag on a new press.
    void Update() override;
    /// Clears the instance when it is this one.
    void OnDestroy() override;
    std::string TypeName() const override { return "ScratchCardEffect"; }

private:
    void Stamp(engine::Vector3 at, engine::Transform& container);

    int _listIndex = -1;
    bool _anchored = false;  // _anchor holds where the last stamp (or the attempt) was
    engine::Vector2 _anchor;
    int _reportedStroke = -1;  // the stroke whose missing container was reported
    static inline engine::Ref<ScratchCardEffect> _instance;
};
