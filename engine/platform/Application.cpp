#include "engine/platform/Application.h"

#include <SDL.h>

#include <cstdlib>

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

bool IsAllowedScheme(const std::string& url) {
    for (const char* scheme : {"http://", "https://", "mailto:", "market://"}) {
        std::string s = scheme;
        if (url.size() > s.size() && url.compare(0, s.size(), s) == 0) return true;
    }
    return false;
}

bool HasControlCharacters(const std::string& url) {
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// Hands the link to the platform (on the desktop SDL starts the system's
// link opener and reaps what it starts, so no process is left behind).
bool OpenWithPlatform(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Debug::LogError(std::string("Could not open link: ") + SDL_GetError());
        return false;
    }
    return true;
}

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

bool Application::OpenURL(const std::string& url) {
    if (!IsAllowedScheme(url) || HasControlCharacters(url)) {
        Debug::LogError("Refused to open link (only http, https, mailto and market links): " + url);
        return false;
    }
    g_opened.push_back(url);
    Debug::Log("Opening link: " + url);
    return Opener() ? Opener()(url) : false;
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    Opener() =
        opener ? std::move(opener) : std::function<bool(const std::string&)>(OpenWithPlatform);
}

const std::vector<std::string>& Application::openedUrls() {
    return g_opened;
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
