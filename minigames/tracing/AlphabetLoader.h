// The root of the tracing game's template: on its first frame it shows the
// letter of the slot (capital or small, whichever GameScreenHandler::
// CurrentLetter holds) by instantiating that letter's template as its own
// child, speaks the instruction, and picks a background picture. The
// letter's template comes from letterTemplate, which may make it only then
// (a letter's pictures are large: the other 51 need not exist meanwhile).
//
// The strokes take pointer events through their 2D colliders, so the
// loader puts a 2D ray caster on the main camera, and takes it away again
// when the loader goes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Physics2DRaycaster.h"
#include "engine/media/AudioClip.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

/// Picks and shows the tracing letter.
class AlphabetLoader final : public engine::ComponentOf<AlphabetLoader> {
public:
    /// The template of a letter, 'A'-'Z' or 'a'-'z', or null when there is none
    /// (any other character is refused before it is asked).
    std::function<const engine::GameObject*(char)> letterTemplate;
    /// Background pictures, one drawn at random.
    std::vector<std::shared_ptr<engine::Sprite>> bgSprites;
    /// The background.
    engine::Ref<engine::SpriteRenderer> bgSpriteRenderer;
    /// Spoken instruction.
    std::shared_ptr<engine::AudioClip> instructionClip;

    AlphabetLoader() = default;
    AlphabetLoader(const AlphabetLoader& o)
        : ComponentOf(o),
          letterTemplate(o.letterTemplate),
          bgSprites(o.bgSprites),
          bgSpriteRenderer(o.bgSpriteRenderer),
          instructionClip(o.instructionClip) {}

    /// CurrentLetter taken on the first frame.
    const std::string& currentAlphabet() const { return _currentAlphabet; }
    /// The instantiated letter (null before the first frame or after an error).
    engine::GameObject* letter() const { return _letter.get(); }

    /// Instantiates the letter, speaks the instruction, sets the background.
    void Start() override;
    /// Takes away the ray caster it added.
    void OnDestroy() override;
    std::string TypeName() const override { return "AlphabetLoader"; }

private:
    std::string _currentAlphabet;
    engine::Ref<engine::GameObject> _letter;
    engine::Ref<engine::Physics2DRaycaster> _raycaster;
};
