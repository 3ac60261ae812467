// The letter handed from one screen to the next: the selection screen stores
// the letter a child picked, the game screen reads it when it opens and
// stores the following letter before it loads itself again.
#pragma once

#include <string>

/// Holder of the letter to play next. Static members only; main thread.
class CategoryManager {
public:
    CategoryManager() = delete;

    /// The letter to play next: one capital letter, "A" to "Z" (empty before
    /// the first choice of a run).
    static inline std::string SelectedCategory;
};
