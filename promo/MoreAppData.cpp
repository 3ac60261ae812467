/*
 * Parse is strict about the document and lenient inside it: broken JSON or a non-object throws,
 * while unusable entries are skipped and unusable fields become empty strings.
 */
#include "promo/MoreAppData.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

std::string TextField(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

MoreAppData MoreAppData::Parse(std::string_view json) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(json.begin(), json.end());
    } catch (const nlohmann::json::exception& e) {
        // Converted so that callers need not catch the JSON library's own exception type.
        throw std::runtime_error(e.what());
    }
    if (!doc.is_object()) throw std::runtime_error("the catalogue is not a JSON object");
    MoreAppData data;
    auto apps = doc.find("moreApps");
    if (apps == doc.end() || !apps->is_array()) return data;
    for (const nlohmann::json& entry : *apps) {
        // For example, [5, {}] gives one record, with both links empty.
        if (!entry.is_object()) continue;
        data.moreApps.push_back({TextField(entry, "imageLink"), TextField(entry, "storeLink")});
    }
    return data;
}
