// File storage against a temporary data folder: the read fall-backs, the
// numbered file names, erasing and deleting, names that try to leave the
// storage folder, atomic writes and the asynchronous read.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/BuiltInResources.h"
#include "common/ReadOperation.h"
#include "common/StorageManager.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "harness/Harness.h"
#include "harness/LocalHttpServer.h"

namespace fs = std::filesystem;
using engine::LogLevel;
using testing_harness::HarnessTest;

namespace {

// Reads, writes and deletes real files below the harness's data folder through StorageManager, and
// later lets the shipped copies come from a local HTTP server. Files are placed in the external
// root, which is the writable one, or in the internal root with the shipped copies, and texts are
// registered in BuiltInResources; the tests then check which source answers. Asynchronous reads
// run on a component, which is all that Owner is for: local sources finish inside Start, while a
// URL needs further frames. Error lines are counted as part of the result, so loops clear the log
// between rounds.
class Owner final : public engine::ComponentOf<Owner> {};

class StorageTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        // The locations and the registry are static and outlive a test; one that calls Init would
        // otherwise move the root for those after it.
        StorageManager::ResetLocations();
        BuiltInResources::Clear();
        // Resource files are looked for in Resources below this folder, so here they come from the
        // temporary data only.
        engine::Application::SetAssetsPath(harness().dataDir() + "/assets");
        // Ends with a slash because the tests append file names to it directly; the same holds for
        // the internal root.
        external = harness().dataDir() + "/Storage/";
        internal = harness().dataDir() + "/StreamingAssets/Storage/";
    }
    void TearDown() override {
        BuiltInResources::Clear();
        HarnessTest::TearDown();
    }

    // Writes past StorageManager, so that a test of reading does not depend on writing. Binary
    // mode keeps the bytes as given.
    static void Put(const std::string& path, const std::string& content) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    // A missing file reads as an empty string here, so only a comparison with non-empty content
    // also proves that the file exists.
    static std::string Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A file in the storage folder whose read fails with an I/O error: a link
    // to this process's memory file, which cannot be read from its start.
    void PutUnreadable(const std::string& name) {
        fs::create_directories(fs::path(external + name).parent_path());
        // The link can be found and opened, so the failure comes from the read itself and is not
        // taken for a missing file.
        fs::create_symlink("/proc/self/mem", external + name);
    }
    int Errors() { return log().Count(LogLevel::Error); }

    std::string external;
    std::string internal;
};

// --------------------------------------------------------------- ReadNow

struct ReadNowCase {
    // Each flag places one source for MoreApps/list.json before the read. An expected nullopt
    // means that no text comes back at all, which differs from an empty one.
    const char* label;
    bool externalFile;
    bool resource;
    bool internalFile;
    std::optional<std::string> defaultData;
    std::optional<std::string> expected;
};

TEST_F(StorageTest, ReadNowPrefersTheExternalFileThenTheResourceThenTheDefault) {
    const std::vector<ReadNowCase> cases = {
        {"file beats resource", true, true, false, "default", "from file"},
        {"resource only", false, true, false, "default", "from resource"},
        {"nowhere gives the default", false, false, false, "default", "default"},
        {"nowhere with no default", false, false, false, std::nullopt, std::nullopt},
        {"internal root is not read", false, false, true, "default", "default"},
    };
    for (const ReadNowCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Takes away the sources of the round before, so that only the flagged ones can answer.
        fs::remove_all(harness().dataDir() + "/Storage");
        fs::remove_all(harness().dataDir() + "/StreamingAssets");
        BuiltInResources::Clear();
        if (c.externalFile) Put(external + "MoreApps/list.json", "from file");
        if (c.internalFile) Put(internal + "MoreApps/list.json", "from internal");
        // The resource is named after the file, with "Storage/" in front and without the
        // extension.
        if (c.resource) BuiltInResources::Register("Storage/MoreApps/list", "from resource");
        EXPECT_EQ(StorageManager::ReadNow("MoreApps/list.json", c.defaultData), c.expected);
    }
}

TEST_F(StorageTest, ResourceNameDropsEverythingFromTheLastDot) {
    // The cut is made at the last dot wherever it stands: in "a.b/c" that dot is in the folder
    // name, so just "a" is left.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"MoreApps/Kordelo_Android.json", "Storage/MoreApps/Kordelo_Android"},
        {"noextension", "Storage/noextension"},
        {"a.b/c", "Storage/a"},
        {"archive.tar.gz", "Storage/archive.tar"},
    };
    for (const auto& [file, resource] : cases) {
        SCOPED_TRACE(file);
        BuiltInResources::Clear();
        BuiltInResources::Register(resource, "text of " + resource);
        // The text holds the resource's name, so a mismatch shows which resource answered.
        EXPECT_EQ(StorageManager::ReadNow(file, std::nullopt), "text of " + resource);
    }
}

TEST_F(StorageTest, ResourceFilesInTheAssetFolderBackTheRegistry) {
    const std::string folder = harness().dataDir() + "/assets/Resources/Storage/";
    Put(folder + "Both.txt", "txt wins");
    Put(folder + "Both.json", "json loses");
    Put(folder + "OnlyJson.json", "{\"json\":true}");
    Put(folder + "Registered.txt", "file loses");
    // Also exists as a file above, so the read shows which of the two is asked first.
    BuiltInResources::Register("Storage/Registered", "registry wins");

    // The extension is dropped before the search, so asking for Both.json still finds the .txt
    // first; .json is tried after it.
    EXPECT_EQ(StorageManager::ReadNow("Both.json", std::nullopt), "txt wins");
    EXPECT_EQ(StorageManager::ReadNow("OnlyJson.json", std::nullopt), "{\"json\":true}");
    EXPECT_EQ(StorageManager::ReadNow("Registered.json", std::nullopt), "registry wins");
    // Climbing out of the resource folder gives nothing, just like an unknown name.
    EXPECT_EQ(BuiltInResources::Find("Storage/../../x"), std::nullopt);
}

TEST_F(StorageTest, TextReadsSkipAByteOrderMarkAndWritesAddNone) {
    // EF BB BF is the UTF-8 byte order mark. The last escape ends before the h because h is not a
    // hexadecimal digit.
    Put(external + "bom.txt", "\xEF\xBB\xBFhello");
    EXPECT_EQ(StorageManager::ReadNow("bom.txt", std::nullopt), "hello");

    StorageManager::Write("plain.txt", std::string("h\xC3\xA9llo"));
    // Compared as raw bytes, because ReadNow would skip a mark that Write had added.
    EXPECT_EQ(Get(external + "plain.txt"), "h\xC3\xA9llo");
}

TEST_F(StorageTest, FailedReadsAreLoggedAndGiveTheDefault) {
    PutUnreadable("broken.json");
    // A resource stands in for a missing file but not for an unreadable one, so this text must not
    // come back.
    BuiltInResources::Register("Storage/broken", "resource must not be used");

    EXPECT_EQ(StorageManager::ReadNow("broken.json", "default"), "default");
    // One line for each failed read; the byte read below brings the total to 2.
    EXPECT_EQ(Errors(), 1);
    EXPECT_EQ(StorageManager::ReadBytesNow("broken.json"), std::nullopt);
    EXPECT_EQ(Errors(), 2);
}

// --------------------------------------------------------------- bytes

TEST_F(StorageTest, ReadBytesNowTellsMissingFromEmpty) {
    EXPECT_EQ(StorageManager::ReadBytesNow("missing.png"), std::nullopt);

    StorageManager::Write("empty.bin", StorageManager::Bytes{});
    // An empty file gives an empty value, while a missing one gives no value at all; callers can
    // tell them apart.
    auto empty = StorageManager::ReadBytesNow("empty.bin");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());

    // The zero bytes and 0xFF would be cut off or changed if the data were handled as text
    // anywhere on the way.
    const StorageManager::Bytes bytes = {0x89, 'P', 'N', 'G', 0x00, 0xFF, 0x00};
    StorageManager::Write("MoreApps/icon.png", bytes);
    EXPECT_EQ(StorageManager::ReadBytesNow("MoreApps/icon.png"), bytes);
    // The byte read consults neither the internal root nor the resources.
    Put(internal + "only_internal.bin", "x");
    // Matches the name "only_resource.bin" without its extension, so a text read would find it.
    BuiltInResources::Register("Storage/only_resource", "x");
    EXPECT_EQ(StorageManager::ReadBytesNow("only_internal.bin"), std::nullopt);
    EXPECT_EQ(StorageManager::ReadBytesNow("only_resource.bin"), std::nullopt);
}

// --------------------------------------------------------------- writes

TEST_F(StorageTest, WriteCreatesFoldersAndReplacesTheOldContent) {
    StorageManager::Write("MoreApps/deep/list.json", "first version, long");
    // Shorter than the first text, so a tail of the old content would show if the file were
    // overwritten without being cut.
    StorageManager::Write("MoreApps/deep/list.json", "second");
    EXPECT_EQ(Get(external + "MoreApps/deep/list.json"), "second");
    // Nothing but the file itself is left beside it.
    int entries = 0;
    // Counts whatever lies in the folder, so a temporary file left behind by the two writes would
    // raise the number.
    for (const auto& e : fs::directory_iterator(external + "MoreApps/deep")) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(StorageTest, AWriteThatFailsMidwayKeepsTheOldFile) {
    StorageManager::Write("list.json", "old content");
    // Limit the size of files this process may write, so the new content
    // cannot be written whole.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Writing past the size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored, the write fails with an error instead.
    auto* oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Lowers only the soft limit. The hard limit stays as it was, so the process can raise the
    // soft one again afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    // std::system_error is also the base of filesystem_error, so a failure reported by either type
    // is caught.
    try {
        // 100000 bytes against a limit of 4096: the write begins but cannot finish.
        StorageManager::Write("list.json", std::string(100000, 'n'));
    } catch (const std::system_error&) {
        threw = true;
    }
    // Put back before the checks, so that nothing the test process writes from here on is cut
    // short.
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(threw) << "the failure reaches the caller";
    EXPECT_EQ(Get(external + "list.json"), "old content");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(external)) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"list.json"}) << "no temporary file is left";
}

TEST_F(StorageTest, WriteErrorsReachTheCaller) {
    // A folder where the file should go, and a file where a folder should go.
    fs::create_directories(external + "taken");
    EXPECT_ANY_THROW(StorageManager::Write("taken", "x"));
    EXPECT_TRUE(fs::is_directory(external + "taken"));
    // The failed write left nothing inside the folder either.
    EXPECT_TRUE(fs::is_empty(external + "taken"));
    Put(external + "file", "x");
    // "file" is a regular file, so the folder that inner.txt needs cannot be made in its place.
    EXPECT_THROW(StorageManager::Write("file/inner.txt", "x"), fs::filesystem_error);
    // The path must contain a slash to have a folder part; without one the call throws.
    EXPECT_THROW(StorageManager::TouchPath("no-slash"), std::invalid_argument);
}

TEST_F(StorageTest, InitMovesTheWritableRoot) {
    const std::string other = harness().dataDir() + "/other";
    // Given without a closing slash; ExternalLocation adds it, and Init itself creates the folder.
    StorageManager::Init(other);
    EXPECT_EQ(StorageManager::ExternalLocation(), other + "/");
    EXPECT_TRUE(fs::is_directory(other));
    StorageManager::Write("a.txt", "moved");
    EXPECT_EQ(Get(other + "/a.txt"), "moved");
    // external still holds the root from SetUp, and nothing may be written there any more.
    EXPECT_FALSE(fs::exists(external + "a.txt"));
}

// --------------------------------------------------------------- names

TEST_F(StorageTest, NamesThatLeaveTheRootAreRefusedEverywhere) {
    // Files a climbing name would reach if it were not refused.
    Put(harness().dataDir() + "/outside.txt", "secret");
    // The second name first goes down into a and then climbs two levels, so it ends outside as
    // well. The name with a zero byte needs its length given, or the string would stop at "a".
    const std::vector<std::string> names = {
        "../outside.txt",
        "a/../../outside.txt",
        harness().dataDir() + "/outside.txt",
        std::string("a\0b", 3),
        "",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        log().Clear();
        // Only Write throws. The reads and lookups below answer as if the file were missing, with
        // the default or with nothing.
        EXPECT_THROW(StorageManager::Write(name, "overwritten"), std::invalid_argument);
        EXPECT_EQ(StorageManager::ReadNow(name, "default"), "default");
        EXPECT_EQ(StorageManager::ReadBytesNow(name), std::nullopt);
        EXPECT_EQ(StorageManager::GetFullPath(name), std::nullopt);
        int calls = 0;
        auto& go = engine::GameObject::Create("Reader");
        // The refused read still goes through the normal end: it completes inside Start and calls
        // back once with the default.
        auto op = StorageManager::Read(name, "default")
                      ->OnComplete([&](const std::optional<std::string>&) { ++calls; })
                      ->Start(go.AddComponent<Owner>());
        EXPECT_TRUE(op->isComplete());
        EXPECT_EQ(op->data(), "default");
        EXPECT_EQ(calls, 1);
        // The five are Write, ReadNow, ReadBytesNow, GetFullPath and Read.
        EXPECT_EQ(Errors(), 5) << "one error line per refused operation";
    }
    // Neither read nor overwritten: the file beside the storage folder keeps its content.
    EXPECT_EQ(Get(harness().dataDir() + "/outside.txt"), "secret");
    EXPECT_FALSE(fs::exists(harness().dataDir() + "/overwritten"));
}

TEST_F(StorageTest, NamesThatStayInsideTheRootAreAccepted) {
    // ".." is allowed as long as the path does not climb above the root: "x/./y/../e.txt" comes
    // down to x/e.txt.
    for (const char* name : {"a/../b.txt", "./c.txt", "MoreApps//d.txt", "x/./y/../e.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(StorageManager::IsSafeRelativeName(name));
        // The name serves as the content, so a read that landed on another file would show it.
        StorageManager::Write(name, name);
        EXPECT_EQ(StorageManager::ReadNow(name, std::nullopt), name);
    }
    EXPECT_EQ(Errors(), 0);
}

// --------------------------------------------------------------- lookups

TEST_F(StorageTest, IsFileExistTriesThePathThenTheInternalThenTheExternalRoot) {
    Put(internal + "shipped.json", "i");
    Put(external + "cached.json", "e");
    // Lies in neither root and can be found only by its full path.
    Put(harness().dataDir() + "/loose.txt", "l");
    fs::create_directories(external + "MoreApps");

    EXPECT_TRUE(StorageManager::IsFileExist("shipped.json"));
    EXPECT_TRUE(StorageManager::IsFileExist("cached.json"));
    // The name is first tried as a path of its own, so a full path is found without either root in
    // front.
    EXPECT_TRUE(StorageManager::IsFileExist(harness().dataDir() + "/loose.txt"));
    EXPECT_FALSE(StorageManager::IsFileExist("MoreApps")) << "folders do not count";
    EXPECT_FALSE(StorageManager::IsFileExist("missing.json"));
    EXPECT_FALSE(StorageManager::IsFileExist(""));
}

TEST_F(StorageTest, GetFullPathPrefersTheExternalCopy) {
    // The name exists in both roots, so the result shows which one is asked first.
    Put(internal + "both.json", "i");
    Put(external + "both.json", "e");
    Put(internal + "shipped.json", "i");
    Put(external + "MoreApps/icon.png", "png");

    EXPECT_EQ(StorageManager::GetFullPath("both.json"), external + "both.json");
    EXPECT_EQ(StorageManager::GetFullPath("shipped.json"), internal + "shipped.json");
    // The name is appended as it stands: the double slash stays in the result.
    EXPECT_EQ(StorageManager::GetFullPath("MoreApps//icon.png"), external + "MoreApps//icon.png");
    EXPECT_EQ(StorageManager::GetFullPath("missing.json"), std::nullopt);
    // The line names the path in the internal root, the one tried after the external root.
    EXPECT_EQ(log().Count(LogLevel::Info, internal + "missing.json Doesn't exist"), 1);
}

TEST_F(StorageTest, NewFileNamesConsumeANumberForEveryAttempt) {
    // The next number is 5, which is taken by the file below, so the search goes on to 6.
    engine::Preferences::SetInt("lastGeneratedIndex", 4);
    Put(external + "shot5.png", "taken");
    EXPECT_EQ(StorageManager::GetNewFileName("shot", ".png"), "shot6.png");
    // Reads the preferences back from where they are stored, so a number kept only in memory would
    // be lost here.
    engine::Preferences::Reload();
    EXPECT_EQ(engine::Preferences::GetInt("lastGeneratedIndex"), 6) << "saved at once";
    // Numbers are never reused, even when the files are gone.
    EXPECT_EQ(StorageManager::GetNewFileName("shot", ".png"), "shot7.png");
    engine::Preferences::DeleteKey("lastGeneratedIndex");
    // Without the key counting begins again at 1, and with an empty prefix and extension the
    // number is the whole name.
    EXPECT_EQ(StorageManager::GetNewFileName("", ""), "1");
}

// --------------------------------------------------------------- erase, delete

TEST_F(StorageTest, IsStorageEmptyCountsFilesDirectlyInTheRoot) {
    EXPECT_ANY_THROW(StorageManager::IsStorageEmpty()) << "a missing root is an error";
    fs::create_directories(external + "MoreApps");
    Put(external + "MoreApps/a.png", "a");
    Put(external + "MoreApps/b.png", "b");
    // Neither the sub-folder nor the two files inside it count.
    EXPECT_TRUE(StorageManager::IsStorageEmpty());
    Put(external + "one.txt", "1");
    EXPECT_TRUE(StorageManager::IsStorageEmpty()) << "one file still counts as empty";
    Put(external + "two.txt", "2");
    EXPECT_FALSE(StorageManager::IsStorageEmpty());
}

TEST_F(StorageTest, EraseEverythingLeavesSubFolders) {
    // Unlike IsStorageEmpty, this call accepts a missing root without an error.
    StorageManager::EraseEverything();  // no root yet: nothing to do
    Put(external + "a.txt", "a");
    Put(external + "MoreApps/b.png", "b");
    StorageManager::EraseEverything();
    EXPECT_FALSE(fs::exists(external + "a.txt"));
    EXPECT_EQ(Get(external + "MoreApps/b.png"), "b");
}

TEST_F(StorageTest, DeleteRemovesFilesOnlyAndNeverTheInternalCopy) {
    Put(external + "MoreApps/b.png", "b");
    Put(internal + "shipped.json", "i");
    Put(harness().dataDir() + "/loose.txt", "l");

    // The name leads to a folder, so nothing is deleted and the file inside stays.
    EXPECT_FALSE(StorageManager::Delete("MoreApps/"));
    EXPECT_TRUE(fs::exists(external + "MoreApps/b.png"));
    // Found only among the shipped copies, which Delete leaves alone; it answers false as for a
    // missing file.
    EXPECT_FALSE(StorageManager::Delete("shipped.json"));
    EXPECT_TRUE(fs::exists(internal + "shipped.json"));
    EXPECT_TRUE(StorageManager::Delete("MoreApps/b.png"));
    EXPECT_FALSE(fs::exists(external + "MoreApps/b.png"));
    // The file is already gone, so a second delete answers false and does not throw.
    EXPECT_FALSE(StorageManager::Delete("MoreApps/b.png"));
    // As in IsFileExist, a full path is taken as it stands.
    EXPECT_TRUE(StorageManager::Delete(harness().dataDir() + "/loose.txt"));
    EXPECT_FALSE(fs::exists(harness().dataDir() + "/loose.txt"));
}

// --------------------------------------------------------------- ReadOperation

struct AsyncCase {
    // As in ReadNowCase the flags place the sources; errors is the exact number of error lines
    // that the read may write.
    const char* label;
    bool externalFile;
    bool internalFile;
    bool resource;
    std::optional<std::string> expected;
    int errors;
};

TEST_F(StorageTest, AsyncReadCompletesOnceInsideStartFromEverySource) {
    // The order is external file, resource, internal file, default. Unlike ReadNow, this read does
    // look into the internal root.
    const std::vector<AsyncCase> cases = {
        {"external file", true, true, true, "external", 0},
        {"resource beats internal", false, true, true, "resource", 0},
        {"internal file", false, true, false, "internal", 0},
        {"nowhere: default and one error", false, false, false, "default", 1},
    };
    for (const AsyncCase& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(harness().dataDir() + "/Storage");
        fs::remove_all(harness().dataDir() + "/StreamingAssets");
        BuiltInResources::Clear();
        log().Clear();
        if (c.externalFile) Put(external + "MoreApps/list.json", "external");
        if (c.internalFile) Put(internal + "MoreApps/list.json", "internal");
        if (c.resource) BuiltInResources::Register("Storage/MoreApps/list", "resource");

        // Collects every call, so a second one would make the list too long.
        std::vector<std::optional<std::string>> received;
        auto& owner = engine::GameObject::Create("Reader").AddComponent<Owner>();
        auto op = StorageManager::Read("MoreApps/list.json", "default");
        EXPECT_FALSE(op->isComplete()) << "Read does not start the operation";
        // The default can be read before the start and stays the answer unless a source replaces
        // it.
        EXPECT_EQ(op->data(), "default");
        // Set in a separate statement because the callback uses op. Chained onto Read, it would
        // run inside Start before op had been assigned.
        op->OnComplete([&](const std::optional<std::string>& d) {
              EXPECT_TRUE(op->isComplete()) << "complete before the callback";
              received.push_back(d);
          })->Start(owner);
        // No frame has run since Start: reads from local sources are finished when it returns.
        EXPECT_TRUE(op->isComplete());
        EXPECT_EQ(op->data(), c.expected);
        // Extra frames give a second, late call the chance to show itself.
        RunFrames(3);
        EXPECT_EQ(received, std::vector<std::optional<std::string>>{c.expected});
        EXPECT_EQ(Errors(), c.errors);
    }
}

TEST_F(StorageTest, AsyncReadWhoseFileCannotBeReadCompletesWithTheDefault) {
    PutUnreadable("broken.json");
    int calls = 0;
    auto& owner = engine::GameObject::Create("Reader").AddComponent<Owner>();
    auto op = StorageManager::Read("broken.json", "default")
                  ->OnComplete([&](const std::optional<std::string>&) { ++calls; })
                  ->Start(owner);
    // Runs on after Start, so that an error thrown in the routine or a second call would be seen.
    RunFrames(2);
    EXPECT_TRUE(op->isComplete());
    EXPECT_EQ(op->data(), "default");
    EXPECT_EQ(calls, 1);
    // At least one line is required, not an exact number; the next check rules out the line for a
    // routine that died of an exception.
    EXPECT_GE(Errors(), 1);
    EXPECT_EQ(log().Count(LogLevel::Error, "ended by an error"), 0)
        << "nothing escapes the routine";
}

TEST_F(StorageTest, AsyncReadStartsOnlyOnce) {
    Put(external + "a.txt", "a");
    int calls = 0;
    auto& owner = engine::GameObject::Create("Reader").AddComponent<Owner>();
    auto op = StorageManager::Read("a.txt")->OnComplete(
        [&](const std::optional<std::string>&) { ++calls; });
    op->Start(owner);
    // The second start is refused with one error line and does not call back again.
    op->Start(owner);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Errors(), 1);
}

// --------------------------------------------------------------- over HTTP

// The shipped copies lie behind a URL (as inside an application package).
class StorageOverHttpTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        // The engine may already have the module, so it is added only when none is there.
        if (!engine::Engine::GetModule<engine::Http>())
            engine::Engine::AddModule(std::make_unique<engine::Http>());
        // Skipping inside SetUp also keeps the test body from running, so no test here needs to
        // ask for the server again.
        if (!server.available()) GTEST_SKIP() << server.unavailableReason();
        // The internal root follows this path, so it turns into the server's address with
        // /Storage/ behind it.
        engine::Application::SetStreamingAssetsPath(server.Url(""));
    }
    bool WaitFor(const std::function<bool()>& done) {
        // The server answers in real time, which stepping the virtual clock does not wait for. 10
        // is the limit, after which the result is false.
        return testing_harness::RunUntilRealtime(harness(), done, 10);
    }

    // A new server for each test, so the list of requests holds only those of that test.
    testing_harness::LocalHttpServer server;
};

TEST_F(StorageOverHttpTest, ReadsTheShippedCopyThroughTheUrl) {
    server.Put("Storage/MoreApps/list.json", "{\"from\":\"server\"}");
    EXPECT_EQ(StorageManager::InternalLocation(), server.Url("/Storage/"));
    std::vector<std::optional<std::string>> received;
    auto& owner = engine::GameObject::Create("Reader").AddComponent<Owner>();
    auto op = StorageManager::Read("MoreApps/list.json", "default")
                  ->OnComplete([&](const std::optional<std::string>& d) { received.push_back(d); })
                  ->Start(owner);
    // Unlike a file or a resource, a URL cannot be answered inside Start.
    EXPECT_FALSE(op->isComplete()) << "a request takes at least a frame";
    ASSERT_TRUE(WaitFor([&] { return op->isComplete(); }));
    // Extra frames after completion would show a second callback.
    RunFrames(2);
    EXPECT_EQ(op->data(), "{\"from\":\"server\"}");
    EXPECT_EQ(received, std::vector<std::optional<std::string>>{op->data()});
    // Exactly one request, made only after the external file and the resource were not found.
    EXPECT_EQ(server.Requests(), std::vector<std::string>{"/Storage/MoreApps/list.json"});
}

TEST_F(StorageOverHttpTest, AFailedRequestCompletesWithTheDefault) {
    server.SetStatus("/Storage/broken.json", 500, "server trouble");
    // The first name was never put on the server, the second answers with status 500; both have to
    // end in the same way.
    for (const char* name : {"missing.json", "broken.json"}) {
        SCOPED_TRACE(name);
        log().Clear();
        int calls = 0;
        auto& owner = engine::GameObject::Create("Reader").AddComponent<Owner>();
        auto op = StorageManager::Read(name, "default")
                      ->OnComplete([&](const std::optional<std::string>&) { ++calls; })
                      ->Start(owner);
        ASSERT_TRUE(WaitFor([&] { return op->isComplete(); }));
        RunFrames(2);
        EXPECT_EQ(op->data(), "default");
        EXPECT_EQ(calls, 1);
        // One line for the whole failed read, not one for the request and another for the default.
        EXPECT_EQ(Errors(), 1);
    }
}

TEST_F(StorageOverHttpTest, NamesAreEncodedIntoTheUrl) {
    server.Put("Storage/with space.json", "spaced");
    auto& owner = engine::GameObject::Create("Reader").AddComponent<Owner>();
    auto spaced = StorageManager::Read("with space.json")->Start(owner);
    // "?" would begin a query and "#" a fragment, so unencoded the server would be asked for
    // x.json alone.
    auto query = StorageManager::Read("x.json?y=1#z")->Start(owner);
    ASSERT_TRUE(WaitFor([&] { return spaced->isComplete() && query->isComplete(); }));
    EXPECT_EQ(spaced->data(), "spaced");
    // No such file is on the server and Read was given no default, so the operation completes
    // without a value.
    EXPECT_EQ(query->data(), std::nullopt);
    auto requests = server.Requests();
    // Both requests are under way at once and may arrive in either order, so they are sorted
    // before the comparison.
    std::sort(requests.begin(), requests.end());
    EXPECT_EQ(requests, (std::vector<std::string>{"/Storage/with%20space.json",
                                                  "/Storage/x.json%3Fy%3D1%23z"}));
}

TEST_F(StorageOverHttpTest, AReadWhoseOwnerIsDestroyedStopsQuietly) {
    server.Put("Storage/slow.json", "late");
    // Keeps the answer back long enough for the owner to be destroyed while the request is still
    // open.
    server.SetDelay("/Storage/slow.json", 0.5);
    int calls = 0;
    auto& go = engine::GameObject::Create("Reader");
    auto op = StorageManager::Read("slow.json", "default")
                  ->OnComplete([&](const std::optional<std::string>&) { ++calls; })
                  ->Start(go.AddComponent<Owner>());
    engine::Destroy(go);
    // The destruction takes effect with this step, and the read running on the component ends with
    // it.
    Step();
    // Give the answer time to arrive (it would, 0.5 s later) had the read gone on.
    testing_harness::RunUntilRealtime(
        harness(), [] { return false; }, 1.0);
    // The operation stays incomplete for good: no default is delivered, no callback runs and no
    // error is logged, so code that waits for isComplete must not outlive the owner.
    EXPECT_FALSE(op->isComplete());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
