// The boat picture game: a boat with the current letter written on it sails
// in; four pictures rise into view, two whose names begin with the letter
// (correct images) and two others. The child drags the two correct pictures
// onto the boat's two cargo spots; when both are filled the victory display
// plays, the other pictures fade and the boat sails off.
//
// Timeline (boatMoveTime = 3 s): boat in over 3 s -> pictures rise over 1 s
// -> at 4 s the tutorial hand and the spoken instruction -> at 4.5 s the
// pictures are draggable -> second right drop -> 2 s -> victory display ->
// the other pictures fade (1 s) -> the boat sails off.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"

namespace boat {

/// The game component of the boat template.
class BoatGame_GameManager final : public engine::ComponentOf<BoatGame_GameManager> {
public:
    /// Where the pictures are placed, one per picture (world units, before the rise).
    std::vector<engine::Vector3> imageSpawnPosition;
    /// The picture set of each letter, index 0 = "A".
    std::vector<engine::Ref<engine::GameObject>> images;
    /// The picture set of a capital 'A'-'Z' when images has none for it, or
    /// null when there is none: a letter's pictures are made only when it is
    /// played.
    std::function<const engine::GameObject*(char)> imageTemplate;
    /// Star burst template.
    engine::Ref<engine::GameObject> spawnStar;
    /// The boat template.
    engine::Ref<engine::GameObject> boatPrefab;
    /// Where the boat is created.
    engine::Vector3 boatPosition{0, 1.4f, 2};
    /// The spoken instruction before and after the letter's name.
    std::shared_ptr<engine::AudioClip> instructionClip1, instructionClip2;
    /// The two cargo spots (objects under a parent at the world origin).
    std::vector<engine::Ref<engine::GameObject>> boatBoxPositions;
    /// The index bag of the pictures.
    std::vector<int> randomNumber;
    /// Seconds of the boat's moves; the entry waits are measured from it.
    int boatMoveTime = 3;
    /// The boat instance ("Boat") and the picture set instance.
    engine::Ref<engine::GameObject> boat;
    engine::Ref<engine::GameObject> spawnedImage;
    int noOfImagesPerScene = 4;
    /// Tutorial hand key; negative until the hand is shown.
    int InstructionKey = -1;
    engine::Vector3 _startPos, _endPos;
    /// The copy of a correct picture carried by the hand.
    engine::Ref<engine::GameObject> _dummyObject;

    BoatGame_GameManager() = default;
    /// Copies the set-up, not the play.
    BoatGame_GameManager(const BoatGame_GameManager& o)
        : ComponentOf(o),
          imageSpawnPosition(o.imageSpawnPosition),
          images(o.images),
          imageTemplate(o.imageTemplate),
          spawnStar(o.spawnStar),
          boatPrefab(o.boatPrefab),
          boatPosition(o.boatPosition),
          instructionClip1(o.instructionClip1),
          instructionClip2(o.instructionClip2),
          boatBoxPositions(o.boatBoxPositions),
          boatMoveTime(o.boatMoveTime),
          noOfImagesPerScene(o.noOfImagesPerScene) {}

    /// Starts a fresh game: clears what a game left midway kept, the wave
    /// sound, the boat and the picture routine.
    void Start() override;
    /// Keeps the tutorial hand still while a finger holds a picture.
    void Update() override;
    /// Creates the boat and sails it in.
    void SpawnBoat();
    /// The ending routine: victory, fade, the boat sails off, clean-up.
    engine::Routine LevelLoader();
    /// A star burst at (x, y, -2).
    void SpawnStar(engine::Vector3 position);

    /// World position of cargo spot 0 or 1 (the origin when missing).
    engine::Vector3 SpotPosition(int spot) const;
    /// Notes a wrong drop (for the bot and the tests).
    void CountWrongDrop() { ++_wrongDrops; }
    int wrongDrops() const { return _wrongDrops; }
    /// Times the ending routine started the completion (0 or 1).
    int completionsStarted() const { return _completions; }
    /// True once the hand was asked for (the pictures rose).
    bool picturesShown() const { return _picturesShown; }

private:
    engine::Routine ImageRoutine(int n);
    bool FingerOnAPicture() const;

    engine::Ref<engine::AudioSource> _wave;
    int _wrongDrops = 0;
    int _completions = 0;
    bool _picturesShown = false;
};

}  // namespace boat
