#include "engine/platform/Application.h"

#include <SDL.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/core/Debug.h"

namespace engine {
namespace {

RuntimePlatform g_platform = RuntimePlatform::LinuxPlayer;
std::string g_persistent;
std::string g_streaming;
std::string g_assets;
std::string g_version = "1.0.0";
int g_targetFrameRate = -1;
std::string g_loadingPriority = "Normal";
bool g_multiTouch = true;
bool g_neverSleep = false;
bool g_quit = false;
std::vector<std::string> g_opened;

// Schemes are compared without regard to case ("HTTPS://" is "https://").
bool IsAllowedScheme(const std::string& url) {
    for (std::string_view scheme : {"http://", "https://", "mailto:", "market://"}) {
        if (url.size() <= scheme.size()) continue;
        bool same = true;
        for (size_t i = 0; i < scheme.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(url[i])) == scheme[i];
        if (same) return true;
    }
    return false;
}

constexpr std::string_view FileScheme = "file://";

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path of a file link ("file://" + absolute path, percent-encoded), or
// nothing when it is malformed (a host part, a bad escape, a NUL byte).
std::optional<std::string> FileLinkPath(const std::string& url) {
    if (url.compare(0, FileScheme.size(), FileScheme) != 0) return std::nullopt;
    std::string_view rest = std::string_view(url).substr(FileScheme.size());
    if (rest.empty() || rest[0] != '/') return std::nullopt;
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        // A raw '?' or '#' would start a query or fragment; a file name holding one must arrive as
        // %3F or %23, which is how FileUrl writes it.
        if (rest[i] == '?' || rest[i] == '#') return std::nullopt;
        if (rest[i] != '%') {
            path.push_back(rest[i]);
            continue;
        }
        // Both digits must be present: in "/a%4" the '%' is at index 2 and the size is 4, so 2 + 2
        // >= 4 refuses it.
        if (i + 2 >= rest.size()) return std::nullopt;
        int hi = HexValue(rest[i + 1]), lo = HexValue(rest[i + 2]);
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;
        // "%2E" gives 2 * 16 + 14 = 46, a '.', so escaped dots are already decoded when IsOwnPage
        // resolves the path.
        path.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return path;
}

// A file link is opened only when it names an existing file inside the
// game's own pages folder (after resolving "..", links and the like).
bool IsOwnPage(const std::string& url) {
    std::optional<std::string> path = FileLinkPath(url);
    if (!path) return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    // canonical() fails for a path that does not exist, so without a pages folder every file link
    // is refused.
    fs::path pages = fs::canonical(Application::pagesPath(), ec);
    if (ec) return false;
    fs::path target = fs::canonical(*path, ec);
    if (ec || !fs::is_regular_file(target, ec)) return false;
    // Compares whole path components, not characters: with pages at /g/pages, the target
    // /g/pages2/a.html differs at "pages2" and is refused. The target lies inside only when the
    // pages path is used up first.
    auto [end, _] = std::mismatch(pages.begin(), pages.end(), target.begin(), target.end());
    return end == pages.end();
}

bool HasControlCharacters(const std::string& url) {
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

#ifdef __EMSCRIPTEN__
// window.open with "noopener" gives null whether or not a tab opened; only a
// thrown error (a refused address) says it failed.
EM_JS(int, OpenInNewTab, (const char* url), {
    try {
        window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
        return 1;
    } catch (e) {
        return 0;
    }
});

// A page opens a link in a new tab of the browser, with no way back to the
// game's page from there (noopener). The game's own pages are files of the
// page's site (pages/), as they are files of the data folder on the desktop.
bool OpenWithPlatform(const std::string& url) {
    std::string target = url;
    if (std::optional<std::string> path = FileLinkPath(url))
        target = "pages/" + std::filesystem::path(*path).filename().string();
    const bool opened = OpenInNewTab(target.c_str()) != 0;
    if (!opened) Debug::LogWarning("The browser did not open the link: " + url);
    return opened;
}
#else
// Hands the link to the platform (on the desktop SDL starts the system's
// link opener and reaps what it starts, so no process is left behind).
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
// True when a program of that name can be run from the PATH. SDL hands
// links to xdg-open in a process it does not wait for, so a missing opener
// would never be noticed otherwise.
bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string folder(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
    }
    return false;
}
#endif

bool OpenWithPlatform(const std::string& url) {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    // A desktop has no store app for market links, and without a link
    // opener nothing opens: both are failures the player is told about.
    if (url.size() > 9 && std::equal(url.begin(), url.begin() + 9, "market://", [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == b;
        })) {
        Debug::LogError("Could not open link: store links open only on a phone or tablet: " + url);
        return false;
    }
    if (!OnPath("xdg-open")) {
        Debug::LogError("Could not open link: no link opener (xdg-open) on this system: " + url);
        return false;
    }
#endif
    if (SDL_OpenURL(url.c_str()) != 0) {
        Debug::LogError(std::string("Could not open link: ") + SDL_GetError() + ": " + url);
        return false;
    }
    return true;
}
#endif

// Returns a reference so that SetUrlOpener can assign through it. The static is built on the first
// call, with the platform opener as its initial value.
std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener = OpenWithPlatform;
    return opener;
}

}  // namespace

RuntimePlatform Application::platform() {
    return g_platform;
}
void Application::SetPlatform(RuntimePlatform p) {
    g_platform = p;
}
bool Application::isMobilePlatform() {
    return g_platform == RuntimePlatform::Android || g_platform == RuntimePlatform::IPhonePlayer;
}

std::string Application::persistentDataPath() {
    return g_persistent;
}
std::string Application::streamingAssetsPath() {
    return g_streaming;
}
std::string Application::assetsPath() {
    return g_assets;
}
// Turns "/data//" into "/data" but leaves the root "/" alone, so appending "/pages" to a stripped
// folder gives a single separator.
static std::string StripSlash(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}
void Application::SetPersistentDataPath(std::string path) {
    g_persistent = StripSlash(std::move(path));
}
void Application::SetStreamingAssetsPath(std::string path) {
    g_streaming = StripSlash(std::move(path));
}
void Application::SetAssetsPath(std::string path) {
    g_assets = StripSlash(std::move(path));
}

std::string Application::version() {
    return g_version;
}
void Application::SetVersion(std::string version) {
    g_version = std::move(version);
}
std::string Application::identifier() {
    return "com.alphabetgame.letters";
}

int Application::targetFrameRate() {
    return g_targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    g_targetFrameRate = fps;
}
std::string Application::backgroundLoadingPriority() {
    return g_loadingPriority;
}
void Application::SetBackgroundLoadingPriority(std::string p) {
    g_loadingPriority = std::move(p);
}
bool Application::multiTouchEnabled() {
    return g_multiTouch;
}
void Application::SetMultiTouchEnabled(bool on) {
    g_multiTouch = on;
}
bool Application::screenNeverSleeps() {
    return g_neverSleep;
}
void Application::SetScreenNeverSleeps(bool on) {
    g_neverSleep = on;
}

std::string Application::pagesPath() {
    return g_assets + "/pages";
}

std::string Application::FileUrl(const std::string& path) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string url(FileScheme);
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url.push_back(static_cast<char>(c));
        } else {
            // A space (0x20) becomes "%20": the high four bits pick the first digit, the low four
            // the second. UTF-8 text is escaped byte by byte, and FileLinkPath joins the bytes
            // again.
            url.push_back('%');
            url.push_back(Hex[c >> 4]);
            url.push_back(Hex[c & 15]);
        }
    }
    return url;
}

bool Application::CanOpenURL(const std::string& url) {
    return url.size() <= MaxUrlLength && !HasControlCharacters(url) &&
           (IsAllowedScheme(url) || IsOwnPage(url));
}

bool Application::OpenURL(const std::string& url) {
    if (!CanOpenURL(url)) {
        // A huge value is cut in the line: it says what was refused, not all of it.
        const std::string shown = url.size() > 200 ? url.substr(0, 200) + "..." : url;
        Debug::LogError(
            "Refused to open link (only http, https, mailto and market links, and the game's "
            "own pages): " +
            shown);
        return false;
    }
    // Only a link the system took is reported as opened; the opener says
    // why when it cannot (no browser, no mail program, no store).
    if (!Opener() || !Opener()(url)) return false;
    g_opened.push_back(url);
    Debug::Log("Opening link: " + url);
    return true;
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    Opener() =
        opener ? std::move(opener) : std::function<bool(const std::string&)>(OpenWithPlatform);
}

// The reference stays valid, but a later OpenURL may reallocate the vector, so don't hold
// iterators or elements across it.
const std::vector<std::string>& Application::openedUrls() {
    return g_opened;
}

namespace {
// Written by the window's event watch (a platform thread on phones).
std::atomic<bool> g_inFront{true};
}  // namespace

bool Application::isInFront() {
    return g_inFront;
}
void Application::SetInFront(bool inFront) {
    g_inFront = inFront;
}

void Application::Quit() {
    g_quit = true;
}
bool Application::quitRequested() {
    return g_quit;
}
void Application::ResetQuit() {
    g_quit = false;
}

}  // namespace engine
