// The egg tapping game: seven eggs roll in and settle in a row; five carry
// the capital letter, two are blank. Tapping a letter egg cracks it: a star
// bursts, a shell replaces the egg and a bird hatches, flies to a perch and
// drops onto the scroll; each landing lifts the scroll a little. After the
// fifth landing the shells and birds fade, the scroll's letter moves to the
// middle and grows, its name is spoken and the victory display follows.
//
// The game always shows the capital, whatever case the slot gives.
//
// Timeline: spawn (eggs placed at their entry points, labelled) -> 0.2 s ->
// rolling (each egg tweens to its row spot over 2 s, 0.2 s apart) -> 1.7 s ->
// spoken instruction and the tutorial hand on the last labelled egg ->
// taps -> ending at the scroll's fifth contact.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"

namespace egg {

/// The egg game's manager.
class Manager final : public engine::ComponentOf<Manager> {
public:
    /// Eggs in the row.
    static constexpr int EggCount = 7;
    /// Eggs that carry the letter (so shells and birds per game).
    static constexpr int LetterEggCount = 5;
    /// Blank eggs.
    static constexpr int BlankEggCount = EggCount - LetterEggCount;
    /// Where on its egg the tutorial hand taps: low on the shell, so the
    /// hand leaves the letter readable (world units from the egg's centre).
    static constexpr engine::Vector3 HandOffset{0, -0.6f, 0};

    /// Egg templates, one per egg of the row (set by the template builder).
    std::vector<engine::Ref<engine::GameObject>> eggs;
    /// The broken shell of each egg template, same index.
    std::vector<engine::Ref<engine::GameObject>> brokenEggs;
    /// Bird templates, at least as many as eggs.
    std::vector<engine::Ref<engine::GameObject>> birds;
    /// The row spots, one per egg (world units).
    std::vector<engine::Vector3> positions;
    /// The scroll: children 0 and 1 its rolled parts, child 2 the letter.
    engine::Ref<engine::GameObject> scroll;
    /// Seconds of one scroll move.
    float scrollSpeed = 0.5f;
    /// Entry points: [0] eggs 0-1, [1] eggs 2-3, [2] the rest.
    std::vector<engine::Vector3> eggPosOutside;
    /// The star burst template.
    engine::Ref<engine::GameObject> spawnStar;
    /// The index bag (n = number of egg templates).
    std::vector<int> randomNumber;
    /// Objects removed at the end.
    std::vector<engine::Ref<engine::GameObject>> destroyObject;
    /// Capital letters A-Z for the scroll.
    std::vector<std::shared_ptr<engine::Sprite>> alphabets;
    /// A shell is placed this far below its egg (world units).
    float brokenEggOffset = 0.8f;
    /// A bird is placed this far above its egg (world units).
    float birdOffset = 0.3f;
    /// Uniform scale of a new bird.
    float birdScale = 0.5f;

    /// Shells spawned.
    int eggCounter = 0;
    /// Birds spawned.
    int birdCounter = 0;
    /// The birds, in hatching order.
    std::array<engine::Ref<engine::GameObject>, LetterEggCount> spawnedBirds;
    /// The shells, in cracking order.
    std::array<engine::Ref<engine::GameObject>, LetterEggCount> spawnedBrokenEggs;
    /// The eggs, in spawning order.
    std::array<engine::Ref<engine::GameObject>, EggCount> spawnedEggs;
    /// The blank eggs.
    std::array<engine::Ref<engine::GameObject>, BlankEggCount> staticEggs;
    /// Tutorial hand key; negative until a hand is shown.
    int InstructionKey = -1;

    Manager() = default;
    /// Copies the set-up (templates, spots, numbers), not the play.
    Manager(const Manager& o);

    /// Puts the capital on the scroll, resets the birds' perches, starts spawning.
    void Start() override;

    /// Cracks a letter egg (timed routine on the manager): punch, star, the
    /// shell in its place, then a bird.
    engine::Routine SpawnBrokenEgg(int eggNumber, engine::Ref<engine::GameObject> egg);
    /// Hatches a bird above the egg's position (world units).
    void SpawnBird(engine::Vector3 eggPosition);
    /// Lifts the scroll by pos over scrollSpeed seconds (timed routine). A
    /// lift that starts while the last one still runs adds to where that one
    /// ends, so every contact lifts the scroll by its full amount.
    engine::Routine ScrollProcess(float pos);
    /// The ending: fade and remove, the letter to the middle, its name, victory.
    engine::Routine DestroyCurrentObjects();
    /// The star burst at the position with z = -2.
    void SpawnStar(engine::Vector3 position);
    /// Hides the tutorial hand (nothing before it is shown).
    void HideInstruction();

    /// The letter egg the tutorial hand taps (null until labelled).
    engine::GameObject* eggForTutorial() const { return _eggForTutorial.get(); }
    /// True once the eggs have rolled in and the hand was asked for.
    bool instructionShown() const { return _instructionShown; }
    /// True once the ending has started.
    bool ending() const { return _ending; }
    /// Times the completion routine was started (0 or 1).
    int completionsStarted() const { return _completions; }

private:
    engine::Routine Spawning();
    engine::Routine Rolling();
    void LabelEggs();

    engine::Ref<engine::GameObject> _eggForTutorial;
    float _scrollTargetY = 0;  // where the scroll's moves so far end
    bool _instructionShown = false;
    bool _ending = false;
    int _completions = 0;
};

}  // namespace egg
