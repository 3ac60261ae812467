/*
 * Reads the slot's letter afresh on each call and derives its case forms and alphabet index from
 * the first character.
 */
#include "minigames/shared/CurrentLetter.h"

#include <cctype>

#include "flow/GameScreenHandler.h"

namespace minigames {

char FirstLetter() {
    const std::string& letter = GameScreenHandler::CurrentLetter;
    return letter.empty() ? '\0' : letter[0];
}

char UpperLetter() {
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char
    // first.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(FirstLetter())));
}

char LowerLetter() {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(FirstLetter())));
}

int LetterIndexOf(char letter) {
    const int upper = std::toupper(static_cast<unsigned char>(letter));
    // 'c' becomes 'C' and gives 2; a digit or '\0' gives -1.
    return upper >= 'A' && upper <= 'Z' ? upper - 'A' : -1;
}

int LetterIndex() {
    return LetterIndexOf(FirstLetter());
}

std::string UpperLetterText() {
    const char c = UpperLetter();
    return c ? std::string(1, c) : std::string();
}

std::string LowerLetterText() {
    const char c = LowerLetter();
    return c ? std::string(1, c) : std::string();
}

}  // namespace minigames
