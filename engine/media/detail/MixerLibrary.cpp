#include "engine/media/detail/MixerLibrary.h"

#include "engine/platform/detail/LibraryTable.h"

namespace engine::detail {
namespace {

bool Fill(MixerApi& api, [[maybe_unused]] const LibraryLoader::Lookup& lookup,
          [[maybe_unused]] std::string& error) {
#ifdef ENGINE_LINKED_MEDIA
#define ENGINE_MIXER_TAKE(name) api.name = &::name;
    ENGINE_MIXER_FUNCTIONS(ENGINE_MIXER_TAKE)
#undef ENGINE_MIXER_TAKE
    return true;
#else
#define ENGINE_MIXER_FIND(name) \
    if (!FindFunction(api.name, #name, lookup, error)) return false;
    ENGINE_MIXER_FUNCTIONS(ENGINE_MIXER_FIND)
#undef ENGINE_MIXER_FIND
    return true;
#endif
}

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
