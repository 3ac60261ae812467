/*
 * Looks up the game manager in the hierarchy above, then reads the current letter and writes it on
 * the hull label; ch is set even when the label is missing and an error is logged.
 */
#include "minigames/boat/BoatGame_Boat.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "minigames/boat/BoatGame_GameManager.h"
#include "minigames/shared/CurrentLetter.h"

namespace boat {

void BoatGame_Boat::Start() {
    gameManager = gameObject().GetComponentInParent<BoatGame_GameManager>();
    ch = minigames::FirstLetter();
    engine::Debug::Log(std::string("Boat letter: ") + ch);
    if (engine::TextMesh* label = boatText.get())
        label->SetText(std::string(1, ch));
    else
        engine::Debug::LogError("Boat game: the boat has no label");
}

}  // namespace boat
