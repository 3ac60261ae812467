/*
 * Runs the game from the boat's arrival to the clean-up. Start brings in the boat and starts
 * ImageRoutine, which places the pictures, raises them and shows the tutorial hand; Update then
 * pauses or resumes that hand. From there the pictures drive the play through their own drag
 * events, calling back for stars, spot positions and wrong drops, and the second right drop starts
 * LevelLoader on this component. The routines keep in step by waits measured from boatMoveTime,
 * not by signals.
 */
#include "minigames/boat/BoatGame_GameManager.h"

#include "common/DragDropHandler.h"
#include "common/HandInstruction.h"
#include "engine/animation/ColorTweens.h"
#include "engine/animation/Tween.h"
#include "engine/core/Debug.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "minigames/boat/BoatGame_CorrectImage.h"
#include "minigames/boat/BoatGame_ImageOrder.h"
#include "minigames/shared/ColliderLock.h"
#include "minigames/shared/CurrentLetter.h"
#include "minigames/shared/GameSounds.h"
#include "minigames/shared/IndexBag.h"
#include "minigames/shared/StarBurst.h"
#include "minigames/shared/VictoryAnim.h"
#include "services/PluginManager.h"

namespace boat {

void BoatGame_GameManager::Start() {
    // A game left midway (back button) keeps the class-wide drop state of
    // its pictures; each game starts with an empty boat.
    BoatGame_CorrectImage::ResetDrops();

    PluginManager* facade = PluginManager::Instance();
    // The wave sound follows the background music setting; with no PluginManager the game runs
    // without it.
    if (facade && facade->IsBgmEnabled()) {
        auto& source = gameObject().AddComponent<engine::AudioSource>();
        source.volume = 0.3f;
        source.loop = false;
        source.playOnAwake = false;
        source.SetClip(minigames::NamedClip("boat_wave"));
        source.Play();
        _wave = source;
    }
    SpawnBoat();
    const int n = minigames::LetterIndex();
    // With no letter the boat still sails in, but no pictures follow.
    if (n < 0) {
        engine::Debug::LogError("Boat game: CurrentLetter holds no letter");
        return;
    }
    StartRoutine(ImageRoutine(n));
}

void BoatGame_GameManager::Update() {
    // The hand carries its copy onto the boat only while no finger holds a
    // picture: beside a dragged picture it would show a second one moving.
    HandInstruction* hands = HandInstruction::Instance();
    if (!hands || InstructionKey < 0) return;
    if (FingerOnAPicture())
        hands->PauseInstruction(InstructionKey);
    else
        hands->ResumeInstruction(InstructionKey);
}

bool BoatGame_GameManager::FingerOnAPicture() const {
    const engine::GameObject* set = spawnedImage.get();
    if (!set) return false;
    // Pictures dropped right have moved under the boat, so only the set's children need asking.
    // The enabled test passes over the hand's copy, whose handler, if it has one, is switched off.
    for (const engine::Transform* child : set->transform().children()) {
        const auto* drag = child->gameObject().GetComponent<DragDropHandler>();
        if (drag && drag->isActiveAndEnabled() && drag->isTouched()) return true;
    }
    return false;
}

void BoatGame_GameManager::SpawnBoat() {
    if (!boatPrefab) {
        engine::Debug::LogError("Boat game: no boat template");
        return;
    }
    engine::GameObject& b =
        engine::Instantiate(*boatPrefab, boatPosition, transform().rotationZ(), &transform());
    // RightDrop looks the boat up by this name when it cannot get it from the manager.
    b.SetName("Boat");
    boat = b;
    engine::Tweens::MoveX(b.transform(), 0.0f, static_cast<float>(boatMoveTime));
}

engine::Routine BoatGame_GameManager::ImageRoutine(int n) {
    const engine::GameObject* chosen = nullptr;
    // A set in images wins over the template. Otherwise index 2, for instance, asks imageTemplate
    // for 'C'; an index of 26 or more can be served from images alone.
    if (n >= 0 && n < static_cast<int>(images.size()) && images[static_cast<size_t>(n)])
        chosen = images[static_cast<size_t>(n)].get();
    else if (n >= 0 && n < 26 && imageTemplate)
        chosen = imageTemplate(static_cast<char>('A' + n));
    if (!chosen) {
        engine::Debug::LogError("Boat game: no picture set for letter index " + std::to_string(n));
        co_return;
    }
    engine::GameObject& set =
        engine::Instantiate(*chosen, transform().position(), transform().rotationZ(), &transform());
    spawnedImage = set;
    const int count = std::min(noOfImagesPerScene, set.transform().childCount());
    std::vector<engine::Ref<engine::GameObject>> pictures;
    // Collected before the loop adds the hand's copy to the set as a further child, so that k
    // refers to an original picture throughout.
    for (int k = 0; k < count; ++k) pictures.emplace_back(set.transform().GetChild(k).gameObject());
    for (int i = 0; i < count; ++i) {
        const int k = minigames::RandomNumberChooser(randomNumber, noOfImagesPerScene);
        // The index is drawn over noOfImagesPerScene, which can be larger than the number of
        // children, so it is checked against count before use.
        if (k < 0 || k >= count || i >= static_cast<int>(imageSpawnPosition.size())) continue;
        engine::GameObject& child = *pictures[static_cast<size_t>(k)];
        child.transform().SetPosition(imageSpawnPosition[static_cast<size_t>(i)]);
        // The first correct picture to be placed supplies the hand's copy; once _dummyObject is
        // set, the second one is passed over.
        if (child.GetComponent<BoatGame_CorrectImage>() && !_dummyObject) {
            engine::GameObject& copy = engine::Instantiate(child, &set.transform());
            copy.SetName(child.name() + "_Hand");
            if (auto* c = copy.GetComponent<BoatGame_CorrectImage>()) c->SetEnabled(false);
            if (auto* o = copy.GetComponent<BoatGame_ImageOrder>()) o->SetEnabled(false);
            if (auto* d = copy.GetComponent<DragDropHandler>()) d->SetEnabled(false);
            // The copy lies over its original: a live collider would take
            // the child's presses while the hand rests there.
            minigames::ToggleCollider(&copy, false);
            _dummyObject = copy;
        }
    }
    // The pictures' Setup routines count on this wait and the 1 s rise: at boatMoveTime 3 the rise
    // ends at 4 s, and they read their resting places at 4.2 s and 4.5 s. A longer rise needs
    // longer waits there too.
    co_await engine::WaitForSeconds(static_cast<float>(boatMoveTime));

    engine::Tweens::MoveY(set.transform(), 10.9f, 1.0f);
    co_await engine::WaitForSeconds(1.0f);

    engine::GameObject* dummy = _dummyObject.get();
    // Read after the rise, because the copy moves up with the set; an earlier reading would start
    // the hand below the picture.
    _startPos = dummy ? dummy->transform().position() : engine::Vector3{};
    _endPos = SpotPosition(0);
    if (HandInstruction* hands = HandInstruction::Instance())
        InstructionKey = hands->ShowDragInstruction(_startPos, _endPos, 1, 0.1f, dummy);
    else
        engine::Debug::LogError("Boat game: no tutorial hand in the scene");
    minigames::PlayInQueue(
        {instructionClip1, minigames::LetterClip(minigames::FirstLetter()), instructionClip2});
    _picturesShown = true;
}

engine::Vector3 BoatGame_GameManager::SpotPosition(int spot) const {
    if (spot < 0 || spot >= static_cast<int>(boatBoxPositions.size())) return {};
    const engine::GameObject* s = boatBoxPositions[static_cast<size_t>(spot)].get();
    // The local position serves as a world position, which holds only while the spots' parent
    // stays at the origin, unrotated and unscaled.
    return s ? s->transform().localPosition() : engine::Vector3{};
}

// Counted from the second right drop with boatMoveTime 3, the victory display starts at 2 s, the
// boat leaves at 3 s and reaches x = -26 at 6 s, and the clean-up comes at 7 s.
engine::Routine BoatGame_GameManager::LevelLoader() {
    co_await engine::WaitForSeconds(2.0f);
    minigames::VictoryAnim(*this, spawnStar.get(), {.clip = "victory_2", .starZ = -2.0f});
    ++_completions;
    if (engine::GameObject* set = spawnedImage.get()) {
        // The two right pictures hang under the boat by now, which leaves the other pictures as
        // the set's first children; the hand's copy joined the set after them.
        const int faded = std::min(2, set->transform().childCount());
        for (int k = 0; k < faded; ++k)
            if (auto* r = set->transform()
                              .GetChild(k)
                              .gameObject()
                              .GetComponent<engine::SpriteRenderer>())
                engine::Tweens::Fade(*r, 0.0f, 1.0f);
    }
    co_await engine::WaitForSeconds(1.0f);

    if (engine::GameObject* b = boat.get())
        engine::Tweens::MoveX(b->transform(), -26.0f, static_cast<float>(boatMoveTime));
    co_await engine::WaitForSeconds(static_cast<float>(boatMoveTime) + 1.0f);

    // The set and the boat are destroyed separately, since neither is a child of the other; the
    // pictures dropped right belong to the boat.
    if (engine::GameObject* set = spawnedImage.get()) engine::Destroy(set);
    if (engine::GameObject* b = boat.get()) engine::Destroy(b);
}

void BoatGame_GameManager::SpawnStar(engine::Vector3 position) {
    minigames::SpawnStarAtDepth(spawnStar.get(), position, -2.0f);
}

}  // namespace boat
