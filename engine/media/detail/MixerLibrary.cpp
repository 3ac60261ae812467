/*
 * Keeps a single table of SDL_mixer pointers, built on first use, and passes the start, get,
 * loading and reload requests on to it.
 */
#include "engine/media/detail/MixerLibrary.h"

#include "engine/platform/detail/LibraryTable.h"

namespace engine::detail {
namespace {

ENGINE_LIBRARY_FILL(MixerApi, ENGINE_MIXER_FUNCTIONS)

LibraryTable<MixerApi>& Table() {
    static LibraryTable<MixerApi> table("SDL_mixer", "no sound", MixerLibraryFiles(), Fill);
    return table;
}

}  // namespace

std::vector<std::string> MixerLibraryFiles() {
#ifdef ENGINE_LINKED_MEDIA
    return {};
#else
    // SDL_mixer 2's SONAME: libSDL2_mixer-2.0.so.0.
#define ENGINE_MIXER_TEXT(x) #x
// The extra level lets the version macro expand before # quotes it; with ENGINE_MIXER_TEXT alone,
// the macro's name would end up in the file name.
#define ENGINE_MIXER_NUMBER(x) ENGINE_MIXER_TEXT(x)
    return {"libSDL2_mixer-" ENGINE_MIXER_NUMBER(SDL_MIXER_MAJOR_VERSION) ".0.so.0"};
#undef ENGINE_MIXER_NUMBER
#undef ENGINE_MIXER_TEXT
#endif
}

void StartLoadingMixer() {
    Table().Start();
}

const MixerApi* Mixer() {
    return Table().Get();
}

bool MixerLoading() {
    return Table().loading();
}

void ReloadMixerForTesting(std::vector<std::string> files) {
    Table().Reload(std::move(files));
}

}  // namespace engine::detail
