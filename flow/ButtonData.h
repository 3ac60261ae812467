// One entry of the letter catalogue.
#pragma once

#include <string>

/// A letter of the catalogue; also the name of its button object.
struct ButtonData {
    /// The letter ("A" to "Z") and the name of its button.
    std::string categoryName;
};
