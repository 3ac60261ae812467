// Rope letters: letters hang from ropes, two as the current letter's
// capital, the others as its small letter; two clouds, each with a dinosaur
// under it, show the capital (left) and the small letter (right). The child
// pulls letters off their ropes onto the matching cloud; after four right
// drops the game cheers, showers stars and removes itself a second later.
//
// The ropes are built from the rope builder on the manager's wake, one per
// hanging letter, from a fixed point above the letter down to its top; the
// end segment holds the letter by a breakable hinge (RopeABC_Attachment).
// Rope segments ignore each other and the letters (collision matrix), so a
// letter never catches another rope.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/RopeBuilder.h"

namespace rope {

/// The game component of a rope letters template.
class RopeABC_GameManager final : public engine::ComponentOf<RopeABC_GameManager> {
public:
    /// Right drops that win the game.
    static constexpr int RightDropsToWin = 4;

    /// The hanging letters, each with a text label on itself.
    std::vector<engine::Ref<engine::GameObject>> ropeText;
    /// 0: the capital cloud (left), 1: the small cloud (right), each with a label.
    std::vector<engine::Ref<engine::GameObject>> cloudText;
    engine::Ref<engine::GameObject> spawnStar;
    std::vector<int> randomNumber;
    int placedLetterCounter = 0;
    engine::Ref<engine::GameObject> dinoLeft, dinoRight;

    /// How the ropes are built: the settings' name, layer and looks are
    /// used; each rope hangs from (letter x, ropeTop) down to the letter's
    /// top, letterTop above its centre.
    engine::RopeSettings ropeSettings;
    float ropeTop = 7.6f;
    float letterTop = 0.9f;
    /// The layer of the hanging letters (ropes ignore it and their own).
    int letterLayer = 0;

    RopeABC_GameManager() = default;
    /// Copies the set-up, not the play.
    RopeABC_GameManager(const RopeABC_GameManager& o)
        : ComponentOf(o),
          ropeText(o.ropeText),
          cloudText(o.cloudText),
          spawnStar(o.spawnStar),
          dinoLeft(o.dinoLeft),
          dinoRight(o.dinoRight),
          ropeSettings(o.ropeSettings),
          ropeTop(o.ropeTop),
          letterTop(o.letterTop),
          letterLayer(o.letterLayer) {}

    /// Builds the ropes and sets the collision matrix.
    void Awake() override;
    /// Writes the labels of the clouds and the letters.
    void Start() override;
    void SpawnStar(engine::Vector3 position);
    /// "cheers" and the star shower (no completion of its own).
    void VictoryAnim();
    /// The victory, the loader's completion, and the removal 1 s later.
    void EndGame();

    /// Notes a right or wrong drop (bot and tests).
    void CountDrop(bool right) { ++(right ? _rightDrops : _wrongDrops); }
    int rightDrops() const { return _rightDrops; }
    int wrongDrops() const { return _wrongDrops; }
    /// The built ropes, one per hanging letter.
    const std::vector<engine::Rope>& ropes() const { return _ropes; }

private:
    void BuildRopes();
    std::vector<engine::Rope> _ropes;
    int _rightDrops = 0;
    int _wrongDrops = 0;
    bool _ended = false;
};

}  // namespace rope
