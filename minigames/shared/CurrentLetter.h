// The letter of the slot, as the games need it. GameScreenHandler's
// CurrentLetter is a one-character text in the case the slot gives; games
// use its first character and convert it themselves where they need one case.
#pragma once

#include <string>

namespace minigames {

/// First character of CurrentLetter as the slot gives it ('\0' when empty).
char FirstLetter();
/// That character in capital form ('\0' when empty).
char UpperLetter();
/// That character in small form ('\0' when empty).
char LowerLetter();
/// 0 for A/a up to 25 for Z/z; -1 when CurrentLetter holds no letter.
int LetterIndex();
/// The capital as a one-character text ("" when empty).
std::string UpperLetterText();
/// The small letter as a one-character text ("" when empty).
std::string LowerLetterText();
/// Index of a letter of either case, 0-25, or -1 for anything else.
int LetterIndexOf(char letter);

}  // namespace minigames
