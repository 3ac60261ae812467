#include "engine/platform/Application.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/Debug.h"

extern char** environ;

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

// Desktop: hand the link to xdg-open as one argument, without a shell, and
// do not wait for the browser.
bool OpenWithXdg(const std::string& url) {
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Debug::LogError("Could not open link: xdg-open is not available (install xdg-utils)");
        return false;
    }
    // Reap it in the background so no zombie stays behind.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
    return true;
}

std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener = OpenWithXdg;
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
    Opener() = opener ? std::move(opener) : std::function<bool(const std::string&)>(OpenWithXdg);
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
