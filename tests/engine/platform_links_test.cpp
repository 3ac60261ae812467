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

#include "engine/platform/Application.h"
#include "harness/Harness.h"

using engine::Application;

namespace {

class LinksTest : public testing_harness::HarnessTest {};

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
