// Fuzz target: the cross-promotion catalogue is outside input. Any text must
// parse or be refused without a crash, and every icon name it yields is
// either refused or names a file inside the cache folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "promo/MoreAppData.h"
#include "promo/MoreAppsHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const MoreAppData parsed = MoreAppData::Parse(text);
        for (const MoreAppData::MoreApp& app : parsed.moreApps) {
            const std::string name = MoreAppsHandler::GetFileName(app.imageLink);
            if (!MoreAppsHandler::IsSafeIconName(name)) continue;
            // A safe name never climbs out of, or reaches across, the folder.
            if (name == "." || name == ".." || name.find('/') != std::string::npos ||
                name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
                std::abort();
        }
    } catch (const std::runtime_error&) {
        // Refused as not JSON or not an object: the expected failure.
    }
    return 0;
}
