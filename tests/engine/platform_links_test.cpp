// Opening links outside the game: which links are handed on, and that the
// platform's opener leaves no process of ours behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/platform/Application.h"
#include "harness/Harness.h"

using engine::Application;

namespace {

class LinksTest : public testing_harness::HarnessTest {};

// Which links are handed on: the usual schemes, and file links only to the
// game's own pages (an assets folder of this test's with a pages folder, a
// file beside it and a link out of the pages folder).
TEST_F(LinksTest, OnlyKnownSchemesAndTheGamesOwnPagesOpen) {
    namespace fs = std::filesystem;
    const fs::path assets = fs::path(harness().dataDir()) / "my assets";
    fs::create_directories(assets / "pages");
    std::ofstream(assets / "pages" / "privacy.html") << "<p>ours</p>";
    std::ofstream(assets / "secret.txt") << "not a page";
    fs::create_symlink(assets / "secret.txt", assets / "pages" / "link.html");
    Application::SetAssetsPath(assets.string());
    const std::string pages = Application::pagesPath();
    EXPECT_EQ(pages, (assets / "pages").string());
    const std::string privacy = Application::FileUrl(pages + "/privacy.html");
    EXPECT_EQ(privacy.find(' '), std::string::npos) << "the space is escaped: " << privacy;

    struct Case {
        std::string url;
        bool opens;
    };
    const std::vector<Case> cases{
        {"https://example.org/privacy", true},
        {"http://example.org/terms", true},
        {"mailto:help@example.org?subject=Hi", true},
        {"market://details?id=some.app", true},
        {privacy, true},
        {Application::FileUrl(pages + "/../pages/privacy.html"), true},
        {Application::FileUrl(pages + "/../secret.txt"), false},
        {Application::FileUrl(pages + "/link.html"), false},  // leads out of the folder
        {Application::FileUrl(pages + "/missing.html"), false},
        {Application::FileUrl(pages), false},  // the folder itself
        {privacy + "?x=1", false},
        {"file:///etc/passwd", false},
        {"file://host" + pages + "/privacy.html", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a\nb", false},  // a control character
        {"", false},
        {"https://", false},
    };
    for (const Case& c : cases) {
        const size_t before = harness().openedUrls().size();
        EXPECT_EQ(Application::OpenURL(c.url), c.opens) << c.url;
        EXPECT_EQ(harness().openedUrls().size(), before + (c.opens ? 1 : 0)) << c.url;
    }
}

// A link the system cannot open (no browser, no mail program, no store):
// one error line, and it is not reported as opened.
TEST_F(LinksTest, ALinkTheSystemCannotOpenIsReportedNotLoggedAsOpened) {
    Application::SetUrlOpener([](const std::string& url) {
        engine::Debug::LogError("Could not open link: no program for " + url);
        return false;
    });
    const size_t before = Application::openedUrls().size();
    log().Clear();
    EXPECT_FALSE(Application::OpenURL("market://details?id=some.app"));
    EXPECT_EQ(log().Count(engine::LogLevel::Info, "Opening link"), 0);
    EXPECT_EQ(log().Count(engine::LogLevel::Error, "Could not open link"), 1);
    EXPECT_EQ(Application::openedUrls().size(), before);
    EXPECT_TRUE(Application::CanOpenURL("market://details?id=some.app"))
        << "allowed, only not openable here";
}

// The desktop's own opener cannot open store links, nor anything without a
// link opener on the PATH: both fail with one line instead of vanishing.
TEST_F(LinksTest, TheDesktopOpenerReportsWhatItCannotOpen) {
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    Application::SetUrlOpener(nullptr);  // the default, not the harness's recorder
    struct Case {
        const char* url;
        const char* path;
        const char* says;
    };
    const Case cases[] = {
        {"market://details?id=some.app", savedPath.c_str(), "store links open only on a phone"},
        {"https://example.org/privacy", "/nonexistent-folder", "no link opener (xdg-open)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        setenv("PATH", c.path, 1);
        log().Clear();
        EXPECT_FALSE(Application::OpenURL(c.url));
        setenv("PATH", savedPath.c_str(), 1);
        EXPECT_EQ(log().Count(engine::LogLevel::Error, c.says), 1);
        EXPECT_EQ(log().Count(engine::LogLevel::Info, "Opening link"), 0);
    }
}

// The desktop opener, with a stand-in for the system's link opener on the
// PATH that notes the link it was given and ends at once.
TEST_F(LinksTest, TheDefaultOpenerLeavesNoChildProcessBehind) {
    namespace fs = std::filesystem;
    const fs::path bin = fs::path(harness().dataDir()) / "bin";
    const fs::path marker = fs::path(harness().dataDir()) / "opened.txt";
    fs::create_directories(bin);
    {
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << marker.string() << "'\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
    Application::SetUrlOpener(nullptr);  // the default, not the harness's recorder

    EXPECT_TRUE(Application::OpenURL("https://example.org/privacy"));
    for (int i = 0; i < 500 && !fs::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the stand-in has ended
    setenv("PATH", savedPath.c_str(), 1);
    ASSERT_TRUE(fs::exists(marker)) << "the opener was not started";
    std::ifstream in(marker);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, "https://example.org/privacy");

    int status = 0;
    errno = 0;
    const pid_t child = waitpid(-1, &status, WNOHANG);
    EXPECT_EQ(child, -1) << "a child process of ours is left (a zombie)";
    EXPECT_EQ(errno, ECHILD);
}

}  // namespace
