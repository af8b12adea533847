/*
 * Checks where the debug log is written, with which permissions, and what it refuses to write to.
 * The fixture points XDG_STATE_HOME into a folder of its own, so appendLogLine works there instead
 * of in the user's real state folder, and log() names the file the tests then inspect. The flag
 * given to appendLogLine decides whether a line starts the log afresh or is added to it.
 */
#include "platform/log_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/file_kinds.h"

namespace {

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Keeps the set-id and sticky bits as well, so a stray one fails the comparison; -1 means nothing
// could be examined.
int modeOf(const std::filesystem::path& path) {
    struct stat info{};
    return stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

class LogFile : public ::testing::Test {
protected:
    void SetUp() override {
        base = std::filesystem::path(::testing::TempDir()) / ("kv-log-" + std::to_string(getpid()));
        std::filesystem::remove_all(base);
        std::filesystem::create_directories(base);
        // This folder is not created here, so the first append has to make it and the one below
        // it.
        setenv("XDG_STATE_HOME", (base / "state").c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(base); }
    std::filesystem::path log() const { return base / "state" / "kelvanto" / "debug.!"; }
    std::filesystem::path base;
};

}  // namespace

TEST_F(LogFile, ANewLogIsPrivateAndAppendsAfterItsFirstLine) {
    ASSERT_TRUE(appendLogLine("old run", true));
    // The second line passed with true drops "old run"; the one with false lands after it.
    ASSERT_TRUE(appendLogLine("first", true));
    ASSERT_TRUE(appendLogLine("second 7", false));
    EXPECT_EQ(contents(log()), "first\nsecond 7\n");
    EXPECT_EQ(modeOf(log()), 0600);
    EXPECT_EQ(modeOf(log().parent_path()), 0700);
    EXPECT_EQ(modeOf(log().parent_path().parent_path()), 0700);
}

// Whatever else stands in the log's place is left as it is, at once: a
// link is not followed to the file it names, a FIFO is not waited on.
TEST_F(LogFile, NothingButAPlainFileIsWritten) {
    const std::filesystem::path target = base / "precious";
    for (const FileKindCase& c : fileKinds()) {
        // A missing log is simply created, as the test above shows, so no refusal is due there.
        if (c.kind == FileKind::missing || c.kind == FileKind::hugeSparse) continue;
        makeFileKind(c.kind, log().string());
        EXPECT_FALSE(appendLogLine("halott 0", true)) << c.name;
        EXPECT_FALSE(appendLogLine("halott 0", false)) << c.name;
    }
    std::ofstream(target) << "keep me\n";
    // The last kind made still holds the name, and create_symlink fails on a name in use.
    std::filesystem::remove_all(log());
    std::filesystem::create_symlink(target, log());
    EXPECT_FALSE(appendLogLine("halott 0", true));
    EXPECT_FALSE(appendLogLine("halott 0", false));
    EXPECT_EQ(contents(target), "keep me\n");
}
