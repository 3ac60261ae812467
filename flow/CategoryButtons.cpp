/*
 * Builds the letter list either from JSON text, where the first bad entry rejects the whole
 * catalogue, or from a plain loop that needs no input.
 */
#include "flow/CategoryButtons.h"

#include <nlohmann/json.hpp>

std::optional<CategoryButtons> CategoryButtons::FromJson(std::string_view text,
                                                         std::string& error) {
    // With exceptions off, a syntax error comes back as a discarded value, so test for that before
    // using doc.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "the top level is not an object";
        return std::nullopt;
    }
    auto list = doc.find("categoryButtons");
    if (list == doc.end() || !list->is_array()) {
        error = "no \"categoryButtons\" array";
        return std::nullopt;
    }
    // An empty array passes and gives an empty catalogue; error is left untouched on success.
    CategoryButtons out;
    out.categoryButtons.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& item = (*list)[i];
        if (!item.is_object()) {
            error = "entry " + std::to_string(i) + " is not an object";
            return std::nullopt;
        }
        auto name = item.find("categoryName");
        // The order matters: get_ref throws on a value that is not a string, so is_string must
        // come first.
        if (name == item.end() || !name->is_string() ||
            name->get_ref<const std::string&>().empty()) {
            error = "entry " + std::to_string(i) + " has no \"categoryName\" text";
            return std::nullopt;
        }
        out.categoryButtons.push_back(ButtonData{name->get<std::string>()});
    }
    return out;
}

CategoryButtons CategoryButtons::BuiltIn() {
    CategoryButtons catalogue;
    // Counting through char relies on the letters being contiguous, as in ASCII.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        ButtonData entry;
        entry.categoryName = std::string(1, letter);
        catalogue.categoryButtons.push_back(entry);
    }
    return catalogue;
}
