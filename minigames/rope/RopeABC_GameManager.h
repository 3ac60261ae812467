// Rope letters: letters hang from ropes, two as the current letter's
// capital, the others as its small letter; two clouds, each with a dinosaur
// under it, show the capital (left) and the small letter (right). The child
// pulls letters off their ropes onto the matching cloud; after four right
// drops the game cheers, showers stars and removes itself a second later.
// Like the other sorting games it shows what to do once the letters hang
// (without it a child had no hint at all): the tutorial hand carries a copy
// of a capital onto the capital cloud while the game's own instruction is
// spoken, until the first letter is picked up.
//
// The ropes are built from the rope builder on the manager's wake, one per
// hanging letter, from a fixed point above the letter down to its top; the
// end segment holds the letter by a breakable hinge (RopeABC_Attachment).
// Rope segments ignore each other and the letters (collision matrix), so a
// letter never catches another rope.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/media/AudioClip.h"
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
    /// The spoken instruction, played when the tutorial hand first shows.
    std::shared_ptr<engine::AudioClip> instructionClip;
    /// Seconds from the game's first frame to the hand and the instruction
    /// (the letters hang on their ropes by then).
    float instructionDelay = 1.0f;
    /// Tutorial hand key; negative until the hand is shown.
    int InstructionKey = -1;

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
          letterLayer(o.letterLayer),
          instructionClip(o.instructionClip),
          instructionDelay(o.instructionDelay) {}

    /// Builds the ropes and sets the collision matrix.
    void Awake() override;
    /// Writes the labels of the clouds and the letters.
    void Start() override;
    void SpawnStar(engine::Vector3 position);
    /// "cheers" and the star shower (no completion of its own).
    void VictoryAnim();
    /// The victory, the loader's completion, and the removal 1 s later.
    void EndGame();
    /// Hides the tutorial hand (a letter was picked up); later hands are not shown.
    void HideInstruction();
    /// True once the instruction was spoken (and the hand shown, unless a
    /// letter had been picked up before).
    bool instructionShown() const { return _instructionShown; }

    /// Notes a right or wrong drop (bot and tests).
    void CountDrop(bool right) { ++(right ? _rightDrops : _wrongDrops); }
    int rightDrops() const { return _rightDrops; }
    int wrongDrops() const { return _wrongDrops; }
    /// The built ropes, one per hanging letter.
    const std::vector<engine::Rope>& ropes() const { return _ropes; }

private:
    void BuildRopes();
    engine::Routine ShowInstruction();
    engine::GameObject* TutorialLetter() const;
    std::vector<engine::Rope> _ropes;
    int _rightDrops = 0;
    int _wrongDrops = 0;
    bool _ended = false;
    bool _picked = false;
    bool _instructionShown = false;
};

}  // namespace rope
