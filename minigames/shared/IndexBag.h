// The index bag of the mini-games: draws give a random permutation of
// 0 .. n - 1, and the bag refills itself once it is empty.
//
//     std::vector<int> randomNumber;                      // a game's bag
//     int i = minigames::RandomNumberChooser(randomNumber, 7);
#pragma once

#include <vector>

namespace minigames {

/// Replaces the bag's contents by 0, 1, ..., n - 1 (nothing for n <= 0).
void FillList(std::vector<int>& bag, int n);

/// Draws one value: refills the bag with 0 .. n - 1 when it is empty, takes
/// a uniformly random position (shared random generator), removes and
/// returns the value there. Returns -1 when n <= 0 and the bag is empty.
int RandomNumberChooser(std::vector<int>& bag, int n);

}  // namespace minigames
