/*
 * Sets up and runs one round of the rope game. Awake sets the collision rules and builds a rope
 * above each letter, Start writes the labels and starts the delayed tutorial, and from then on the
 * letters drive the game by calling HideInstruction, SpawnStar, CountDrop and EndGame. EndGame
 * hands the slot and the mascots to the loader, because this object is destroyed a second later.
 */
#include "minigames/rope/RopeABC_GameManager.h"

#include <algorithm>
#include <cmath>

#include "common/DragDropHandler.h"
#include "common/HandInstruction.h"
#include "engine/core/Debug.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/TextMesh.h"
#include "minigames/rope/RopeABC_Alphabet.h"
#include "minigames/rope/RopeABC_Attachment.h"
#include "minigames/rope/RopeABC_Loader.h"
#include "minigames/shared/ColliderLock.h"
#include "minigames/shared/CurrentLetter.h"
#include "minigames/shared/GameSounds.h"
#include "minigames/shared/IndexBag.h"
#include "minigames/shared/StarBurst.h"
#include "minigames/shared/VictoryAnim.h"

namespace rope {
namespace {

void SetLabel(engine::GameObject* o, const std::string& text) {
    if (auto* label = o ? o->GetComponent<engine::TextMesh>() : nullptr) label->SetText(text);
}

}  // namespace

void RopeABC_GameManager::Awake() {
    const int ropeLayer = ropeSettings.layer;
    // Set before the ropes are built, so that no segment ever meets another segment or a letter
    // with collisions still on.
    engine::Physics2D::IgnoreLayerCollision(ropeLayer, ropeLayer);
    engine::Physics2D::IgnoreLayerCollision(ropeLayer, letterLayer);
    BuildRopes();
}

// Builds a rope for each entry that has a letter component and links both ways: the end segment's
// attachment knows the letter, and the letter knows the end segment, which it needs to be hung
// again.
void RopeABC_GameManager::BuildRopes() {
    for (size_t k = 0; k < ropeText.size(); ++k) {
        engine::GameObject* letter = ropeText[k].get();
        auto* alphabet = letter ? letter->GetComponent<RopeABC_Alphabet>() : nullptr;
        if (!alphabet) continue;
        const engine::Vector3 p = letter->transform().position();
        // Measured to the letter's top, not its centre: with ropeTop 7.6, letterTop 0.9 and a
        // letter at y 2.0, the rope is 7.6 - 2.9 = 4.7 long.
        const float length = ropeTop - (p.y + letterTop);
        engine::RopeSettings s = ropeSettings;
        s.name = ropeSettings.name + "_" + std::to_string(k);
        s.parent = &transform();
        s.anchor = {p.x, ropeTop};
        s.direction = {0, -1};
        // Rounds to whole segments, at least one, then stretches or shrinks them to fit the length
        // exactly. A 4.7 rope with 0.5 segments gives 9.4, so 9 segments of about 0.522 each.
        s.segmentCount = std::max(1, static_cast<int>(std::lround(length / s.segmentLength)));
        s.segmentLength = length / static_cast<float>(s.segmentCount);
        // The builder gets no load, since RopeABC_Attachment hangs the letter itself.
        s.load = nullptr;
        engine::Rope built = engine::RopeBuilder::Build(s);
        if (built.segments.empty() || !built.segments.back()) continue;
        engine::GameObject& end = built.segments.back()->gameObject();
        auto& attachment = end.AddComponent<RopeABC_Attachment>();
        attachment.letterAttach = *letter;
        // Half a segment below the centre is the segment's lower end, where it meets the letter's
        // top.
        attachment.endAnchor = {0, -s.segmentLength / 2};
        attachment.letterAnchor = {0, letterTop};
        alphabet->rope = end;
        _ropes.push_back(std::move(built));
    }
}

void RopeABC_GameManager::Start() {
    const std::string capital = minigames::UpperLetterText();
    const std::string small = minigames::LowerLetterText();
    if (cloudText.size() < 2)
        engine::Debug::LogError("Rope letters: the template needs two clouds");
    if (cloudText.size() > 0) SetLabel(cloudText[0].get(), capital);
    if (cloudText.size() > 1) SetLabel(cloudText[1].get(), small);
    const int n = static_cast<int>(ropeText.size());
    for (int i = 0; i < n; ++i) {
        const int k = minigames::RandomNumberChooser(randomNumber, n);
        // The first two draws write the capital and the later ones the small letter, so six
        // letters give two capitals and four small ones. A negative index is skipped.
        if (k >= 0) SetLabel(ropeText[static_cast<size_t>(k)].get(), i < 2 ? capital : small);
    }
    StartRoutine(ShowInstruction());
}

engine::GameObject* RopeABC_GameManager::TutorialLetter() const {
    // A capital still hanging, else any letter still hanging.
    engine::GameObject* any = nullptr;
    for (const auto& ref : ropeText) {
        engine::GameObject* letter = ref.get();
        auto* alphabet = letter ? letter->GetComponent<RopeABC_Alphabet>() : nullptr;
        // A letter that is about to be destroyed or is on its way back would give the hand a false
        // starting point.
        if (!alphabet || letter->isDestroyRequested() || alphabet->isReturning()) continue;
        if (alphabet->Label() == minigames::UpperLetterText()) return letter;
        if (!any) any = letter;
    }
    return any;
}

// Speaks the instruction after the delay in any case, but shows the hand only if no letter was
// picked up in the meantime and a letter, the hands and a cloud are found.
engine::Routine RopeABC_GameManager::ShowInstruction() {
    co_await engine::WaitForSeconds(instructionDelay);
    _instructionShown = true;
    minigames::PlayClip(instructionClip);
    engine::GameObject* letter = _picked ? nullptr : TutorialLetter();
    HandInstruction* hands = HandInstruction::Instance();
    if (!letter) co_return;
    if (!hands) {
        engine::Debug::LogError("Rope letters: no tutorial hand in the scene");
        co_return;
    }
    const bool capital =
        letter->GetComponent<RopeABC_Alphabet>()->Label() == minigames::UpperLetterText();
    // The cloud follows the chosen letter's label: index 0 for a capital, 1 for a small letter, so
    // the hand never demonstrates a wrong move.
    engine::GameObject* cloud = cloudText.size() > 1 ? cloudText[capital ? 0 : 1].get() : nullptr;
    if (!cloud) co_return;
    // A lifeless copy: no game component, input, collider or physics body.
    engine::GameObject& copy = engine::Instantiate(*letter, &transform());
    copy.SetName(letter->name() + "_Hand");
    if (auto* a = copy.GetComponent<RopeABC_Alphabet>()) a->SetEnabled(false);
    if (auto* d = copy.GetComponent<DragDropHandler>()) d->SetEnabled(false);
    if (auto* body = copy.GetComponent<engine::Rigidbody2D>()) body->SetSimulated(false);
    minigames::ToggleCollider(&copy, false);
    InstructionKey = hands->ShowDragInstruction(letter->transform().position(),
                                                cloud->transform().position(), 1, 0.1f, &copy);
}

// Setting _picked matters even before the hand exists: a grab during the delay keeps
// ShowInstruction from showing it later.
void RopeABC_GameManager::HideInstruction() {
    _picked = true;
    if (HandInstruction* hands = HandInstruction::Instance())
        hands->HideInstruction(InstructionKey);
}

void RopeABC_GameManager::SpawnStar(engine::Vector3 position) {
    minigames::SpawnStarAtDepth(spawnStar.get(), position, -2.0f);
}

void RopeABC_GameManager::VictoryAnim() {
    // Completion is switched off here because EndGame starts it through the loader; otherwise
    // there would be two sources for it.
    minigames::VictoryAnim(*this, spawnStar.get(),
                           {.clip = "cheers", .starZ = -2.0f, .startCompletion = false});
}

void RopeABC_GameManager::EndGame() {
    // Makes the win count once, so a repeated call cannot hand the slot on or cheer again.
    if (_ended) return;
    _ended = true;
    VictoryAnim();
    // The manager's object goes in 1 s, before the game screen's 3.5 s wait
    // would end: the loader above it starts the completion instead.
    if (auto* loader = gameObject().GetComponentInParent<RopeABC_Loader>()) {
        loader->GameWon();
        // The mascots stay on the stage (moved under the loader, which lives
        // until the next slot's panel has closed) and hop on with a few
        // stars, so the 3.5 s wait shows no empty meadow.
        std::vector<engine::Ref<engine::GameObject>> mascots;
        for (const engine::Ref<engine::GameObject>& dino : {dinoLeft, dinoRight})
            if (engine::GameObject* d = dino.get()) {
                // Has to happen before the manager's object is destroyed, as its children go with
                // it.
                d->transform().SetParent(&loader->transform(), true);
                mascots.push_back(dino);
            }
        loader->Cheer(std::move(mascots), spawnStar.get());
    } else
        engine::Debug::LogError("Rope letters: no loader to hand the slot on");
    // The delay also keeps the letter that called EndGame alive, since RightDrop still uses it
    // after this returns.
    engine::Destroy(&gameObject(), 1.0f);
}

}  // namespace rope
