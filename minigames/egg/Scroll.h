// The scroll the birds land on: it counts the contacts that begin on it;
// each of the first four lifts it by scrollMovePosition, the fifth lifts it
// by 1.5 and starts the ending.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace egg {

class Manager;

/// The scroll.
class Scroll final : public engine::ComponentOf<Scroll> {
public:
    /// Contacts that end a game.
    static constexpr int ContactsToWin = 5;
    /// Lift at the fifth contact (world units).
    static constexpr float FinalLift = 1.5f;

    /// Lift at each of the first four contacts (world units).
    float scrollMovePosition = 0.8f;
    /// The game.
    engine::Ref<Manager> manager;
    /// Contacts in this round.
    int counter = 0;

    Scroll() = default;
    /// Copies the set-up, not the count.
    Scroll(const Scroll& o) : ComponentOf(o), scrollMovePosition(o.scrollMovePosition) {}

    /// Finds the manager.
    void Start() override;
    /// Counts the contact and lifts the scroll (or ends the game).
    void OnCollisionEnter2D(engine::Collision2D& collision) override;

    /// Contacts counted since the game started.
    int totalContacts() const { return _total; }

private:
    int _total = 0;
};

}  // namespace egg
