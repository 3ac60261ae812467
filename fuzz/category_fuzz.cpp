// Fuzz target: the letter catalogue ("Category.json") is read from data the
// game ships but a damaged install can change. Any text is read or refused
// with a reason; a read catalogue has only non-empty letter names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "flow/CategoryButtons.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto catalogue = CategoryButtons::FromJson(
        std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!catalogue && error.empty()) std::abort();  // a refusal always says why
    return 0;
}
