/*
 * Draws without replacement from a bag the caller owns.
 */
#include "minigames/shared/IndexBag.h"

#include "engine/core/Random.h"

namespace minigames {

void FillList(std::vector<int>& bag, int n) {
    bag.clear();
    for (int i = 0; i < n; ++i) bag.push_back(i);
}

int RandomNumberChooser(std::vector<int>& bag, int n) {
    // A changed n takes effect only here, once the old values are used up.
    if (bag.empty()) FillList(bag, n);
    if (bag.empty()) return -1;
    const int at = engine::Random::Range(0, static_cast<int>(bag.size()));
    const int value = bag[static_cast<size_t>(at)];
    // From {0, 1, 2}, position 1 returns 1 and leaves {0, 2}.
    bag.erase(bag.begin() + at);
    return value;
}

}  // namespace minigames
