/*
 * Sets up one tracing letter in Start and releases its camera ray caster in OnDestroy. The first
 * character of the current letter string selects a template, whose copy becomes a child here;
 * without one an error is logged and the background is still set.
 */
#include "minigames/tracing/AlphabetLoader.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "flow/GameScreenHandler.h"
#include "minigames/shared/CameraRaycaster.h"
#include "minigames/shared/GameSounds.h"

void AlphabetLoader::Start() {
    _raycaster = minigames::AddCameraRaycaster();
    _currentAlphabet = GameScreenHandler::CurrentLetter;
    const char c = _currentAlphabet.empty() ? '\0' : _currentAlphabet[0];
    const engine::GameObject* chosen = nullptr;
    // An empty string yields a null character, which fails this check and ends in the error
    // branch.
    if (letterTemplate && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
        chosen = letterTemplate(c);
    if (chosen) {
        _letter = engine::Ref<engine::GameObject>(engine::Instantiate(*chosen, &transform()));
        minigames::PlayClip(instructionClip);
    } else {
        engine::Debug::LogError("Error Instantiating Alphabet Prefab, Alphabet = " +
                                _currentAlphabet);
    }
    if (bgSpriteRenderer && !bgSprites.empty())
        bgSpriteRenderer->SetSprite(bgSprites[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(bgSprites.size())))]);
}

void AlphabetLoader::OnDestroy() {
    minigames::RemoveCameraRaycaster(_raycaster);
}
