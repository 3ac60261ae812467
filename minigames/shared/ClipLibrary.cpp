/*
 * Keeps one process-wide finder and sends each clip lookup through it; handing in another replaces
 * it.
 */
#include "minigames/shared/ClipLibrary.h"

#include <utility>

namespace minigames {
namespace {

// A function-local static, so it exists before its first use.
ClipFinder& Finder() {
    static ClipFinder finder;
    return finder;
}

}  // namespace

void SetClipFinder(ClipFinder finder) {
    Finder() = std::move(finder);
}

bool HasClipLibrary() {
    return static_cast<bool>(Finder());
}

std::shared_ptr<engine::AudioClip> LibraryClip(std::string_view name) {
    return Finder() ? Finder()(name) : nullptr;
}

}  // namespace minigames
