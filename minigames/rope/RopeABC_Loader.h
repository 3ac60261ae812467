// The rope letters template root: on its first frame it instantiates, as its
// own child, one of its game templates drawn at random, and gives the main
// camera a 2D ray caster for as long as the game lives. The game removes
// its own objects a second after its victory, so the loader, which lives
// until the game screen replaces the slot, is the one that starts the game
// screen's completion routine.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Physics2DRaycaster.h"

namespace rope {

/// The loader of the rope letters game.
class RopeABC_Loader final : public engine::ComponentOf<RopeABC_Loader> {
public:
    /// The game templates (set by the template builder).
    std::vector<engine::Ref<engine::GameObject>> allPrefabs;

    RopeABC_Loader() = default;
    /// Copies the templates; a copy adds its own ray caster.
    RopeABC_Loader(const RopeABC_Loader& o) : ComponentOf(o), allPrefabs(o.allPrefabs) {}

    /// Instantiates a random template and adds the ray caster.
    void Start() override;
    /// Removes the ray caster.
    void OnDestroy() override;
    /// The game was won: starts the game screen's completion routine here,
    /// once however often it is called.
    void GameWon();
    /// Keeps the stage alive after the win: the mascots (now the loader's
    /// children) hop and a few stars come, until the slot is replaced.
    void Cheer(std::vector<engine::Ref<engine::GameObject>> mascots,
               const engine::GameObject* starTemplate);

    /// The game instantiated (null before the first frame or with no templates).
    engine::GameObject* current() const { return _current.get(); }
    /// Times the completion routine was started (0 or 1).
    int completionsStarted() const { return _completions; }

private:
    engine::Ref<engine::GameObject> _current;
    engine::Ref<engine::Physics2DRaycaster> _raycaster;
    int _completions = 0;
};

}  // namespace rope
