// Hooks into the loading of the media libraries (FFmpeg, SDL_mixer) for tests: which files are
// opened, whether the table of functions is complete, and a fresh load (from
// other files, or held back as the run loop holds it) as a new process would
// make. Game code has no use for them. They forward to engine internals, so
// tests never include a detail/ header.
#pragma once

#include <string>
#include <vector>

namespace engine::hooks {

/// The files FFmpeg is opened from, in order (empty where it is linked).
std::vector<std::string> FFmpegLibraryFiles();
/// Waits for FFmpeg; the names of the table's functions that are still
/// unset (none when the table is complete, all of them when FFmpeg could
/// not be loaded).
std::vector<std::string> MissingFFmpegFunctions();
/// Waits for FFmpeg; an address standing for its table (the same for every
/// user of one load), or null when it could not be loaded.
const void* WaitForFFmpeg();
/// True once FFmpeg is loaded (never waits).
bool FFmpegLoaded();
/// Loads FFmpeg from these files from now on, as a fresh process would (the
/// default files when empty).
void ReloadFFmpeg(std::vector<std::string> files);
/// Holds the load back until StartFFmpegLoad for users on other threads, as
/// the run loop does until its first frame is made.
void HoldFFmpegLoad();
/// Starts loading FFmpeg on its background thread.
void StartFFmpegLoad();

/// The files SDL_mixer is opened from (empty where it is linked).
std::vector<std::string> MixerLibraryFiles();
/// Waits for SDL_mixer; the names of its table's functions still unset.
std::vector<std::string> MissingMixerFunctions();
/// Loads SDL_mixer from these files from now on (the default when empty).
void ReloadMixer(std::vector<std::string> files);

}  // namespace engine::hooks
