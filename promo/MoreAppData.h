// The cross-promotion catalogue as read from its JSON text: the records are
// filled by field name, other fields are ignored.
//
//     { "moreApps": [ { "imageLink": "https://host/icons/a.png",
//                       "storeLink": "market://details?id=..." }, ... ] }
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The parsed catalogue.
struct MoreAppData {
    /// One entry as the catalogue gives it.
    struct MoreApp {
        /// Absolute URL of the icon; its last "/" segment is the cached file name.
        std::string imageLink;
        /// The link opened when the icon is tapped.
        std::string storeLink;
    };
    /// The entries, in the order the panel shows them.
    std::vector<MoreApp> moreApps;

    /// Fills `out` from JSON text. A text without a "moreApps" array gives no
    /// entries; a missing or non-text field reads as "". Throws
    /// std::runtime_error (with the parser's description) for text that is
    /// not JSON or not an object.
    static MoreAppData Parse(std::string_view json);
};
