#include "minigames/tracing/AlphabetLoader.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "flow/GameScreenHandler.h"
#include "minigames/tracing/TracingSounds.h"

void AlphabetLoader::Start() {
    if (engine::Camera* camera = engine::Camera::main()) {
        if (!camera->gameObject().GetComponent<engine::Physics2DRaycaster>())
            _raycaster = engine::Ref<engine::Physics2DRaycaster>(
                camera->gameObject().AddComponent<engine::Physics2DRaycaster>());
    }
    _currentAlphabet = GameScreenHandler::CurrentLetter;
    const char c = _currentAlphabet.empty() ? '\0' : _currentAlphabet[0];
    const engine::GameObject* chosen = nullptr;
    if (c >= 'A' && c <= 'Z' && static_cast<size_t>(c - 'A') < capitalLetters.size())
        chosen = capitalLetters[static_cast<size_t>(c - 'A')].get();
    else if (c >= 'a' && c <= 'z' && static_cast<size_t>(c - 'a') < smallLetters.size())
        chosen = smallLetters[static_cast<size_t>(c - 'a')].get();
    if (chosen) {
        _letter = engine::Ref<engine::GameObject>(engine::Instantiate(*chosen, &transform()));
        tracing::PlayClip(instructionClip);
    } else {
        engine::Debug::LogError("Error Instantiating Alphabet Prefab, Alphabet = " +
                                _currentAlphabet);
    }
    if (bgSpriteRenderer && !bgSprites.empty())
        bgSpriteRenderer->SetSprite(bgSprites[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(bgSprites.size())))]);
}

void AlphabetLoader::OnDestroy() {
    if (_raycaster) engine::Destroy(_raycaster.get());
}
