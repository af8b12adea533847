#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/file_kinds.h"
#include "platform/cache_file.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;

// A private XDG_CACHE_HOME for each test, put back afterwards.
class CacheFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root = ::testing::TempDir() + "kv-cache-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        const char* saved = std::getenv("XDG_CACHE_HOME");
        had = saved != nullptr;
        if (had) previous = saved;
        setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
        folder = root + "/cache/kelvanto";
    }
    void TearDown() override {
        if (had) setenv("XDG_CACHE_HOME", previous.c_str(), 1);
        else unsetenv("XDG_CACHE_HOME");
        fs::remove_all(root);
    }

    static bool store(const std::string& text) {
        CacheFileConstPart parts[2] = {{text.data(), 3}, {text.data() + 3, text.size() - 3}};
        return storeCacheFile("entry", parts, 2);
    }
    // The file read back into two parts of the given sizes, or "" when refused.
    static std::string read(std::size_t first, std::size_t second) {
        std::string a(first, '?'), b(second, '?');
        CacheFilePart parts[2] = {{a.data(), first}, {b.data(), second}};
        return readCacheFile("entry", parts, 2) ? a + b : "";
    }
    static int mode(const std::string& path) {
        struct stat info{};
        return lstat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
    }

    std::string root, folder, previous;
    bool had = false;
};

}  // namespace

TEST_F(CacheFolder, StoresPrivatelyAndReadsBackOnlyAtTheSameLength) {
    ASSERT_TRUE(store("abcdefgh"));
    EXPECT_EQ(cacheDirectory(), folder);
    EXPECT_EQ(mode(folder), 0700);
    EXPECT_EQ(mode(folder + "/entry"), 0600);
    EXPECT_EQ(read(3, 5), "abcdefgh");
    EXPECT_EQ(read(3, 4), "");  // the file is longer than the parts
    EXPECT_EQ(read(3, 6), "");  // or shorter
    ASSERT_TRUE(store("ijklmnop"));
    EXPECT_EQ(read(2, 6), "ijklmnop");
    // Nothing but the one file is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// Whatever else stands at the name is refused at once, a link is never
// followed, and a store replaces it.
TEST_F(CacheFolder, RefusesWhatIsNotAPlainFileOfTheUsers) {
    for (const FileKindCase& kind : fileKinds()) {
        SCOPED_TRACE(kind.name);
        makeFileKind(kind.kind, folder + "/entry");
        EXPECT_EQ(read(4, 4), "");
    }
    std::ofstream(root + "/elsewhere") << "abcdefgh";
    fs::remove_all(folder + "/entry");
    fs::create_symlink(root + "/elsewhere", folder + "/entry");
    EXPECT_EQ(read(4, 4), "");
    ASSERT_TRUE(store("12345678"));
    EXPECT_FALSE(fs::is_symlink(folder + "/entry"));
    EXPECT_EQ(read(4, 4), "12345678");
    std::ifstream target(root + "/elsewhere");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(target), {}), "abcdefgh");  // untouched
}

// A folder others may write in could have its files swapped under a
// reader: nothing is read or stored there. No folder at all stores nothing.
TEST_F(CacheFolder, NeedsAFolderOnlyTheUserWritesIn) {
    ASSERT_TRUE(store("abcdefgh"));
    chmod(folder.c_str(), 0777);
    EXPECT_EQ(read(4, 4), "");
    EXPECT_FALSE(store("12345678"));
    chmod(folder.c_str(), 0700);
    EXPECT_EQ(read(4, 4), "abcdefgh");

    fs::remove_all(folder);
    fs::create_directories(root + "/real");
    fs::create_symlink(root + "/real", folder);  // a link in place of the folder
    EXPECT_FALSE(store("12345678"));
    EXPECT_TRUE(fs::is_empty(root + "/real"));

    // A relative XDG_CACHE_HOME is no base: the home folder's .cache is.
    setenv("XDG_CACHE_HOME", "relative/ignored", 1);
    const char* home = std::getenv("HOME");
    std::string savedHome = home ? home : "";
    setenv("HOME", (root + "/home").c_str(), 1);
    EXPECT_EQ(cacheDirectory(), root + "/home/.cache/kelvanto");
    if (home) setenv("HOME", savedHome.c_str(), 1);
    else unsetenv("HOME");
}

// A write that ended with its process left a temporary file: the next store
// removes it once it is old, and never one a live writer may still use.
TEST_F(CacheFolder, RemovesOldLeftoversOfInterruptedWrites) {
    ASSERT_TRUE(store("abcdefgh"));
    std::string old = folder + "/entry.123-456-0.tmp", fresh = folder + "/entry.789-10-0.tmp",
                other = folder + "/other.1-2-0.tmp";
    for (const std::string& path : {old, fresh, other}) std::ofstream(path) << "partial";
    utimbuf longAgo{time(nullptr) - 2 * 3600, time(nullptr) - 2 * 3600};
    utime(old.c_str(), &longAgo);
    utime(other.c_str(), &longAgo);
    ASSERT_TRUE(store("12345678"));
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(other));  // another entry's
}
