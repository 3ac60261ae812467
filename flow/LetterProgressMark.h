// What a letter's button on the selection screen shows of the child's
// progress, without words: a star once all seven games of the letter were
// finished, a brighter, bigger one from BrightAfter finishes on, and a
// gentle sparkle over the letter to play next.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

/// The progress marks of one letter button.
class LetterProgressMark final : public engine::ComponentOf<LetterProgressMark> {
public:
    /// Finishes from which the bright star replaces the plain one.
    static constexpr int BrightAfter = 3;

    /// The plain star (one or two finishes).
    engine::Ref<engine::GameObject> star;
    /// The bright star (BrightAfter finishes or more).
    engine::Ref<engine::GameObject> brightStar;
    /// The mark of the letter to play next.
    engine::Ref<engine::GameObject> nextMark;

    /// Shows the marks for that many finishes, and the next-letter mark.
    void Show(int finishes, bool isNext);
};
