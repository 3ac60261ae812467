// The files the game keeps, under damage and sharing: durable writes with a
// temporary file per write, reads that refuse what is not a regular file,
// the data-folder lock, and preferences saved by several copies at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/DataFolderLock.h"
#include "engine/core/DurableFile.h"
#include "engine/core/Preferences.h"
#include "harness/Harness.h"

using namespace engine;
using testing_harness::HarnessTest;
namespace fs = std::filesystem;

namespace {

class FilesTest : public HarnessTest {
protected:
    std::string Path(const std::string& name) { return harness().dataDir() + "/" + name; }
    // Names in the data folder other than the given ones (left-over temporary files).
    std::vector<std::string> Others(const std::vector<std::string>& expected) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(harness().dataDir())) {
            const std::string name = e.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end())
                out.push_back(name);
        }
        return out;
    }
};

TEST_F(FilesTest, DurableWritesReplaceWholeOrNotAtAllAndLeaveNoTemporaryFile) {
    const std::string target = Path("a.txt");
    ASSERT_EQ(WriteFileDurably(target, "first", 5), 0);
    ASSERT_EQ(WriteFileDurably(target, "second", 6), 0);
    std::ifstream in(target);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "second");

    // A folder in the target's place: the write fails and says why.
    fs::create_directories(Path("busy/keep"));
    const int err = WriteFileDurably(Path("busy"), "x", 1);
    EXPECT_TRUE(err == EISDIR || err == ENOTEMPTY || err == EEXIST) << std::strerror(err);
    // A file the disk refuses to grow (here: a size limit on the process).
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    small.rlim_cur = 1024;
    signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const std::string big(4096, 'x');
    const int tooBig = WriteFileDurably(target, big.data(), big.size());
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(tooBig, EFBIG);
    std::ifstream again(target);
    std::string kept((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "second") << "a failed write keeps the old content";
    EXPECT_EQ(Others({"a.txt", "busy"}), std::vector<std::string>{});
}

TEST_F(FilesTest, ReadsTakeOnlyRegularFilesWithinTheirBound) {
    std::ofstream(Path("small")) << "hello";
    std::ofstream(Path("large")) << std::string(2000, 'x');
    fs::create_directories(Path("folder"));
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
    struct Case {
        const char* name;
        bool missing;
        bool ok;
    };
    const Case cases[] = {{"small", false, true},
                          {"nothing", true, false},
                          {"large", false, false},
                          {"folder", false, false},
                          {"fifo", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileRead read = ReadRegularFile(Path(c.name), 1000);  // a FIFO must not block
        EXPECT_EQ(read.missing, c.missing);
        EXPECT_EQ(read.ok(), c.ok) << read.error;
        if (c.ok) {
            EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), "hello");
        }
    }
}

TEST_F(FilesTest, OneHolderOfTheDataFolderLockAtATime) {
    std::string why;
    bool elsewhere = false;
    auto first = DataFolderLock::Acquire(harness().dataDir(), why, &elsewhere);
    ASSERT_NE(first, nullptr) << why;
    // Another process asking for the same folder is told it is taken.
    const pid_t child = fork();
    if (child == 0) {
        std::string childWhy;
        bool childElsewhere = false;
        auto second = DataFolderLock::Acquire(harness().dataDir(), childWhy, &childElsewhere);
        _exit(second == nullptr && childElsewhere &&
                      childWhy.find("another copy of the game") != std::string::npos
                  ? 0
                  : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    first.reset();
    auto after = DataFolderLock::Acquire(harness().dataDir(), why, &elsewhere);
    EXPECT_NE(after, nullptr) << "the lock ends with its holder";
    // A folder where no lock file can be made is not "taken".
    auto none = DataFolderLock::Acquire(Path("no/such/folder"), why, &elsewhere);
    EXPECT_EQ(none, nullptr);
    EXPECT_FALSE(elsewhere);
}

// Four copies saving 50 times each into one folder: every save works and
// the file always holds whole settings.
TEST_F(FilesTest, CopiesSavingAtOnceNeverLoseTheSettings) {
    ASSERT_TRUE(Preferences::Save());
    std::vector<pid_t> children;
    for (int copy = 0; copy < 4; ++copy) {
        const pid_t pid = fork();
        if (pid == 0) {
            int failures = 0;
            for (int round = 0; round < 50; ++round) {
                Preferences::SetInt("music", round % 2);
                Preferences::SetInt("sounds", 1);
                if (!Preferences::Save()) ++failures;
            }
            _exit(failures > 255 ? 255 : failures);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "saves that failed in one copy";
    }
    std::ifstream in(Preferences::FilePath());
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(j.is_object());
    EXPECT_TRUE(j.contains("music") && j.contains("sounds"));
    EXPECT_EQ(Others({"preferences.json"}), std::vector<std::string>{});
}

TEST_F(FilesTest, APreferencesFileThatIsNotAFileCannotHangTheStart) {
    const std::string path = Preferences::FilePath();
    fs::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    log().Clear();
    Preferences::Reload();  // would wait forever for a writer if it opened the FIFO blocking
    EXPECT_FALSE(Preferences::HasKey("music"));
    EXPECT_EQ(log().Count(LogLevel::Error, "cannot be read (not a regular file)"), 1);
    fs::remove(path);
}

}  // namespace
