/*
 * Turns the current letter into an index, finds the template for it and instantiates that as a
 * child.
 */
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
    const engine::GameObject* chosen = nullptr;
    // A filled entry in tangrams wins. The function is asked when the list is too short or the
    // entry is null, so the list may be empty: index 2 then asks for 'C'.
    if (static_cast<size_t>(index) < tangrams.size() && tangrams[index])
        chosen = tangrams[index].get();
    else if (tangramTemplate)
        chosen = tangramTemplate(static_cast<char>('A' + index));
    if (!chosen) {
        engine::Debug::LogError("TangramLoader: no tangram for the letter " + _currentAlphabet);
        return;
    }
    _current = &engine::Instantiate(*chosen, &transform());
}
