/*
 * Unset marks are skipped, and at most one star shows: none at 0 finishes, plain at 2, bright at
 * 3.
 */
#include "flow/LetterProgressMark.h"

void LetterProgressMark::Show(int finishes, bool isNext) {
    if (engine::GameObject* s = star.get()) s->SetActive(finishes > 0 && finishes < BrightAfter);
    if (engine::GameObject* s = brightStar.get()) s->SetActive(finishes >= BrightAfter);
    if (engine::GameObject* m = nextMark.get()) m->SetActive(isNext);
}
