// A hatched bird: it chirps (when music is on), flies to the next perch and
// drops onto the scroll. The perches are class-wide: xPos starts at 9 and
// moves 1.6 to the left with every bird, and counter counts the birds; both
// return to 9 and 0 after the fifth bird, and when a game starts (a game left
// midway would otherwise leave the next game's birds on the wrong perches).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/media/AudioSource.h"

namespace egg {

class Manager;

/// A bird.
class Bird final : public engine::ComponentOf<Bird> {
public:
    /// x of the first perch (world units).
    static constexpr float FirstPerchX = 9.0f;
    /// Distance between perches (world units).
    static constexpr float PerchSpacing = 1.6f;
    /// Birds per round of perches.
    static constexpr int BirdsPerRound = 5;
    /// x of the next bird's perch (class-wide).
    static inline float xPos = FirstPerchX;
    /// Birds that have flown in this round (class-wide).
    static inline int counter = 0;
    /// Back to the first perch (a game starts).
    static void ResetPerches() {
        xPos = FirstPerchX;
        counter = 0;
    }

    /// y of the perch (world units).
    float yPos = 2.2f;
    /// The game.
    engine::Ref<Manager> manager;

    Bird() = default;
    /// Copies the set-up, not the play.
    Bird(const Bird& o) : ComponentOf(o), yPos(o.yPos) {}

    /// Adds the chirping (when music is on), finds the manager, starts flying.
    void Start() override;
    /// Lands: the bird stops and rides on the scroll.
    void OnCollisionEnter2D(engine::Collision2D& collision) override;

    /// The perch the bird flew to (world units; x only meaningful once flying).
    float perchX() const { return _perchX; }
    /// True once it has been let fall.
    bool falling() const { return _falling; }
    /// True once it has landed on the scroll.
    bool landed() const { return _landed; }

private:
    engine::Routine Fly();

    engine::Ref<engine::AudioSource> _audioSource;
    float _perchX = 0;
    bool _falling = false;
    bool _landed = false;
};

}  // namespace egg
