// The application's platform facts and services: platform kind, paths,
// version, frame-rate and sleep settings, opening links.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// The kind of device the game runs on.
enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WindowsPlayer, OSXPlayer };

/// Application-wide settings and services.
class Application {
public:
    /// The platform the build targets (desktop builds report LinuxPlayer).
    static RuntimePlatform platform();
    /// Overrides the reported platform (tests of phone behaviour).
    static void SetPlatform(RuntimePlatform p);
    /// True on phones.
    static bool isMobilePlatform();

    /// Writable folder for preferences, caches and saved files (no trailing "/").
    static std::string persistentDataPath();
    /// Read-only folder shipped with the game (no trailing "/").
    static std::string streamingAssetsPath();
    /// Folder holding the game's generated assets (audio, data tables).
    static std::string assetsPath();
    static void SetPersistentDataPath(std::string path);
    static void SetStreamingAssetsPath(std::string path);
    static void SetAssetsPath(std::string path);

    /// The application's version text ("1.0.0" until the program sets its own).
    static std::string version();
    /// Sets the version text (the program's, from its build).
    static void SetVersion(std::string version);
    /// The package identifier (store pages).
    static std::string identifier();

    /// Frame-rate cap asked for (-1: platform default).
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    /// Background loading priority ("High", "Normal", "Low").
    static std::string backgroundLoadingPriority();
    static void SetBackgroundLoadingPriority(std::string p);
    /// Whether more than one touch is reported.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool on);
    /// Whether the screen may dim and sleep.
    static bool screenNeverSleeps();
    static void SetScreenNeverSleeps(bool on);

    /// Folder of the game's own pages (privacy policy, terms): assetsPath() + "/pages".
    static std::string pagesPath();
    /// The file link of an absolute path ("file://" + the path, percent-encoded).
    static std::string FileUrl(const std::string& path);

    /// Longest link opened, characters.
    static constexpr std::size_t MaxUrlLength = 4096;
    /// True when OpenURL would hand the link on: an http, https, mailto or
    /// market link, or a file link to an existing file in pagesPath(), of at
    /// most MaxUrlLength characters and without control characters (a line
    /// break, a NUL). Check links with it before asking anyone to confirm them.
    static bool CanOpenURL(const std::string& url);
    /// Opens a link outside the game when CanOpenURL allows it; anything else
    /// is refused with an error line. Returns whether the system took the
    /// link (only then is it logged as "Opening link: ..." and recorded); a
    /// link the system cannot open gives false and one error line.
    static bool OpenURL(const std::string& url);
    /// Replaces what opening a link does (tests and headless runs record
    /// links this way; null restores the default, SDL_OpenURL).
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);
    /// Every link the system took so far in this run (newest last).
    static const std::vector<std::string>& openedUrls();

    /// True while the game is in front of the player: its window shown and
    /// not minimised, the app not sent to the background (always true
    /// headless). The window's event watch keeps it.
    static bool isInFront();
    /// Records whether the game is in front (the window's event watch; tests).
    static void SetInFront(bool inFront);

    /// Asks the game loop to stop after this frame.
    static void Quit();
    static bool quitRequested();
    static void ResetQuit();
};

}  // namespace engine
