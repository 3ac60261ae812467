#include "minigames/tangram/TangramLoader.h"

#include "engine/core/Debug.h"
#include "flow/GameScreenHandler.h"
#include "minigames/shared/CurrentLetter.h"

void TangramLoader::Start() {
    _currentAlphabet = GameScreenHandler::CurrentLetter;
    const int index = minigames::LetterIndex();
    if (index < 0) {
        engine::Debug::LogError("TangramLoader: no letter to load a tangram for");
        return;
    }
    if (static_cast<size_t>(index) >= tangrams.size() || !tangrams[index]) {
        engine::Debug::LogError("TangramLoader: no tangram for the letter " + _currentAlphabet);
        return;
    }
    _current = &engine::Instantiate(*tangrams[index], &transform());
}
