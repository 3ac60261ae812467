// The letter catalogue ("Category.json"): one object whose member
// "categoryButtons" holds an array of objects, each with a member
// "categoryName" naming a letter and its button. Members the records do not
// declare are ignored.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "flow/ButtonData.h"

/// The catalogue record.
struct CategoryButtons {
    /// The entries, in wiring order.
    std::vector<ButtonData> categoryButtons;

    /// Reads a catalogue text. On failure returns nothing and sets error to
    /// a one-line cause (not JSON, a missing member, an entry that is not an
    /// object or whose categoryName is not a non-empty text).
    static std::optional<CategoryButtons> FromJson(std::string_view text, std::string& error);
    /// The built-in catalogue: the letters "A" to "Z" in order.
    static CategoryButtons BuiltIn();
};
