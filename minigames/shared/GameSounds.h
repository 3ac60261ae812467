// Playing the games' clips in one call: the named effects, the spoken
// letter names and the spoken object names of the sound registry, played
// through the services facade. A missing registry, facade or clip is
// logged by whoever lacks it and nothing plays; games need no checks.
//
//     minigames::PlayClip("try_again");
//     minigames::PlayInQueue({minigames::NamedClip("taptheeggs_instruction"),
//                             minigames::LetterClip(minigames::FirstLetter())});
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/media/AudioClip.h"

namespace minigames {

/// The registry's clip of that name (null, logged by the registry, when unknown
/// or when no registry lives).
std::shared_ptr<engine::AudioClip> NamedClip(const std::string& name);
/// The spoken name of a letter, either case (null when unknown).
std::shared_ptr<engine::AudioClip> LetterClip(char letter);
/// The spoken object name of a letter: variant 1 or 2 (null when unknown).
std::shared_ptr<engine::AudioClip> ObjectClip(char letter, int variant);

/// Plays the named clip once as a sound effect. Returns whether a clip was handed on.
/// The wrong-move clip (WrongClip) also raises WrongMoveMade, played or not.
bool PlayClip(const std::string& name);
/// Plays a clip once as a sound effect (null plays nothing).
bool PlayClip(std::shared_ptr<engine::AudioClip> clip);
/// Speaks the letter's name.
bool PlayLetterName(char letter);
/// Speaks the object name of the letter (variant 1 or 2).
bool PlayObjectName(char letter, int variant);
/// Plays the clips one after another (null entries are left out).
/// Returns how many were queued.
int PlayInQueue(std::vector<std::shared_ptr<engine::AudioClip>> clips);

}  // namespace minigames
