/*
 * Reads the audio manifest, decodes its clips on several threads and keeps one shared library for
 * the run. A slot holds the finished library and a future holds one still loading; Shared() moves
 * the result from the future into the slot. Neither has a lock, so both belong to the main thread,
 * and the background job only runs Load and hands back its result. The catalogue can be filled
 * before decoding ends, because RegisterSharedAssets needs only the manifest and its loaders call
 * Shared() later.
 */
#include "content/audio/AudioLibrary.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "engine/core/Assets.h"
#include "engine/core/Debug.h"
#include "engine/media/MediaLibraries.h"
#include "engine/platform/Application.h"
#include "engine/platform/Background.h"
#include "flow/SoundLoader.h"

namespace content {

namespace {

std::shared_ptr<const AudioLibrary>& SharedSlot() {
    static std::shared_ptr<const AudioLibrary> library;
    return library;
}

// The shared library loading in the background (not valid when none is).
std::future<std::shared_ptr<const AudioLibrary>>& PendingShared() {
    static std::future<std::shared_ptr<const AudioLibrary>> pending;
    return pending;
}

std::string SharedFolder() {
    return engine::Application::assetsPath() + "/audio";
}

// Decodes every file, a few at a time; results keep the input order.
std::vector<std::shared_ptr<engine::AudioClip>> DecodeAll(const std::vector<std::string>& paths) {
    std::vector<std::shared_ptr<engine::AudioClip>> out(paths.size());
    if (paths.empty()) return out;
    // The calling thread is one of the workers, hence the + 1: with 3 background threads and 20
    // files there are 4 workers, 3 of them started below. The lower bound of 1 keeps workers - 1
    // from wrapping round.
    unsigned workers = std::clamp(engine::BackgroundThreads() + 1, 1u, 8u);
    workers = std::min<unsigned>(workers, static_cast<unsigned>(paths.size()));
    std::atomic<size_t> next{0};
    // Each worker claims the next index from the atomic counter, so no two write the same place of
    // out and no lock is needed.
    auto work = [&] {
        for (size_t i = next++; i < paths.size(); i = next++)
            out[i] = engine::AudioClip::LoadFromFile(paths[i]);
    };
    std::vector<std::thread> threads;
    threads.reserve(workers - 1);
    for (unsigned w = 1; w < workers; ++w) threads.emplace_back(work);
    work();
    // The threads use next, paths and out by reference, so they must end before this function
    // returns.
    for (std::thread& t : threads) t.join();
    return out;
}

}  // namespace

std::shared_ptr<const AudioLibrary> AudioLibrary::Load(const std::string& folder) {
    auto library = std::make_shared<AudioLibrary>();
    std::string error;
    auto manifest = AudioManifest::ReadFile(folder + "/manifest.json", error);
    if (!manifest) {
        engine::Debug::LogError("Audio manifest: " + error + "; the game has no sounds");
        return library;
    }
    for (const std::string& problem : manifest->problems)
        engine::Debug::LogError("Audio manifest: " + problem + "; left out");

    std::vector<std::string> paths;
    paths.reserve(manifest->entries.size());
    for (const AudioManifestEntry& e : manifest->entries) paths.push_back(folder + "/" + e.file);
    std::vector<std::shared_ptr<engine::AudioClip>> decoded = DecodeAll(paths);

    // decoded[i] belongs to entries[i], as paths was built in that order. The entry is moved out,
    // so the manifest is spent afterwards.
    for (size_t i = 0; i < decoded.size(); ++i) {
        // A file that cannot be decoded has already written its error line.
        if (!decoded[i]) continue;
        library->_clips.push_back(Clip{std::move(manifest->entries[i]), std::move(decoded[i])});
    }
    return library;
}

std::shared_ptr<const AudioLibrary> AudioLibrary::Shared() {
    std::shared_ptr<const AudioLibrary>& slot = SharedSlot();
    if (!slot && PendingShared().valid()) {
        // Its clips are probed once the decoders load: not after this frame.
        engine::MediaLibraries::StartLoading();
        // get() waits if needed and leaves the future invalid, so the result can be taken only
        // once; from here on the slot answers.
        slot = PendingShared().get();
    }
    // Load returns an empty library rather than null when the manifest fails, so a failed load is
    // not repeated on each call.
    if (!slot) slot = Load(SharedFolder());
    return slot;
}

void AudioLibrary::LoadSharedInBackground() {
    if (SharedSlot() || PendingShared().valid()) return;
    PendingShared() = engine::RunInBackground(
        [folder = SharedFolder()] { return std::shared_ptr<const AudioLibrary>(Load(folder)); });
}

bool AudioLibrary::sharedReady() {
    if (SharedSlot()) return true;
    auto& pending = PendingShared();
    // A wait of zero seconds only polls. The result stays in the future until Shared() takes it.
    return pending.valid() &&
           pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void AudioLibrary::SetShared(std::shared_ptr<const AudioLibrary> library) {
    if (PendingShared().valid()) {
        engine::MediaLibraries::StartLoading();
        // Taking the result also empties the future; otherwise Shared() would hand out the dropped
        // library after SetShared(null).
        PendingShared().get();
    }
    SharedSlot() = std::move(library);
}

void AudioLibrary::RegisterSharedAssets() {
    std::string error;
    auto manifest = AudioManifest::ReadFile(SharedFolder() + "/manifest.json", error);
    if (!manifest) {
        engine::Debug::LogError("Audio manifest: " + error + "; no sounds in the catalogue");
        return;
    }
    // The manifest's problems are not logged here, since Load logs them when it reads the same
    // file.
    for (const AudioManifestEntry& e : manifest->entries) {
        std::string id = std::string(IdentifierPrefix) + e.file;
        if (engine::Assets::Contains(id)) continue;
        // The loader keeps only the file name; loading the asset may therefore wait for the whole
        // library.
        engine::Assets::Register<engine::AudioClip>(
            std::move(id), {std::string(Label)},
            [file = e.file] { return Shared()->FindFile(file); });
    }
}

std::shared_ptr<engine::AudioClip> AudioLibrary::Find(std::string_view name) const {
    for (const Clip& c : _clips)
        if (c.entry.name == name) return c.clip;
    return nullptr;
}

std::shared_ptr<engine::AudioClip> AudioLibrary::FindFile(std::string_view file) const {
    for (const Clip& c : _clips)
        if (c.entry.file == file) return c.clip;
    return nullptr;
}

void AudioLibrary::RegisterAssets() const {
    for (const Clip& c : _clips) {
        std::string id = std::string(IdentifierPrefix) + c.entry.file;
        if (engine::Assets::Contains(id)) continue;
        // The loader holds its own share of the clip, which keeps it alive without this library.
        std::shared_ptr<engine::AudioClip> clip = c.clip;
        engine::Assets::Register<engine::AudioClip>(std::move(id), {std::string(Label)},
                                                    [clip] { return clip; });
    }
}

void AudioLibrary::Fill(SoundLoader& registry) const {
    registry.alphabetClips.assign(SoundLoader::LetterCount, nullptr);
    registry.objectClips.assign(SoundLoader::LetterCount, nullptr);
    registry.boatObjectClips.assign(SoundLoader::LetterCount, nullptr);
    registry.backgroundMusics.assign(SoundLoader::MusicTrackCount, nullptr);
    registry.allSounds.clear();
    for (const Clip& c : _clips) {
        const AudioManifestEntry& e = c.entry;
        // Letter 'C' gives index 2. Only the letter and word cases use it.
        const auto letter = static_cast<size_t>(e.letter - 'A');
        switch (e.kind) {
            case ClipKind::Letter:
                // The first clip of a letter wins; later ones are ignored.
                if (!registry.alphabetClips[letter]) registry.alphabetClips[letter] = c.clip;
                break;
            case ClipKind::Word: {
                auto& list = e.set == 1 ? registry.objectClips : registry.boatObjectClips;
                if (!list[letter]) list[letter] = c.clip;
                break;
            }
            case ClipKind::Music:
                // Tracks past the end grow the list with nulls between: track 12 makes it 13 long.
                if (e.track >= static_cast<int>(registry.backgroundMusics.size()))
                    registry.backgroundMusics.resize(static_cast<size_t>(e.track) + 1);
                if (!registry.backgroundMusics[static_cast<size_t>(e.track)])
                    registry.backgroundMusics[static_cast<size_t>(e.track)] = c.clip;
                break;
            case ClipKind::Effect:
            case ClipKind::Instruction:
                registry.allSounds.push_back(SoundInfo{e.name, c.clip});
                break;
        }
    }
}

}  // namespace content
