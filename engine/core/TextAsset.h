// A text asset: the contents of a data file shipped with the game.
#pragma once

#include <string>

namespace engine {

/// A named text (JSON catalogues, data tables).
struct TextAsset {
    std::string name;
    std::string text;
};

}  // namespace engine
