// Mod files: what a load takes from the file, and how the choice is kept.
#include <cstdlib>
#include <fstream>

#include "arena/arena_mod.h"
#include "common/file_kinds.h"
#include "script_fixture.h"

namespace {

// Writes small files, loads them as arena mods and compares the text then held, first by direct
// path and later through the path stored in the settings directory. The held text outlives each
// test, so tests about failure load a known text first and check that it survives. Files are
// written in binary so that line ends and zero bytes reach the loader unchanged.
std::string writeFile(const std::string& name, const std::string& bytes) {
    std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(ArenaMod, ALongFileLoadsItsFirst65535Bytes) {
    std::string bytes;
    // Each statement is 5 bytes and the digit cycles, so the text repeats only every 50 bytes and
    // a slightly shifted or reordered copy would not compare equal.
    for (int i = 0; bytes.size() < 70000; ++i) bytes += "x" + std::to_string(i % 10) + "=1;";
    bytes.resize(70000);
    ASSERT_TRUE(loadArenaMod(writeFile("long.kvd", bytes).c_str()));
    ASSERT_NE(arenaText(), nullptr);
    EXPECT_EQ(std::string(arenaText()), bytes.substr(0, 65535));
}

TEST(ArenaMod, ASecondLoadReplacesTheFirst) {
    ASSERT_TRUE(loadArenaMod(writeFile("first.kvd", "addbox(1,5,1,0); addbox(1,9,1,0);").c_str()));
    ASSERT_TRUE(loadArenaMod(writeFile("second.kvd", "x=1;").c_str()));
    EXPECT_STREQ(arenaText(), "x=1;");
}

TEST(ArenaMod, TheTextEndsAtTheFirstZeroByte) {
    // The length 9 is passed because building the string from the literal alone would stop at the
    // zero and never write y=2.
    ASSERT_TRUE(loadArenaMod(writeFile("zero.kvd", std::string("x=1;\0y=2;", 9)).c_str()));
    EXPECT_STREQ(arenaText(), "x=1;");
    // An empty file is a successful load of an empty text, unlike an unreadable one, which keeps
    // the old text.
    ASSERT_TRUE(loadArenaMod(writeFile("empty.kvd", "").c_str()));
    EXPECT_STREQ(arenaText(), "");
}

TEST(ArenaMod, LineEndsAreKeptAsTheyAre) {
    ASSERT_TRUE(loadArenaMod(writeFile("crlf.kvd", "x=1;\r\ny=2;\r\n").c_str()));
    EXPECT_STREQ(arenaText(), "x=1;\r\ny=2;\r\n");
}

TEST(ArenaMod, AnUnreadableFileChangesNothing) {
    ASSERT_TRUE(loadArenaMod(writeFile("kept.kvd", "kept=1;").c_str()));
    EXPECT_FALSE(loadArenaMod((::testing::TempDir() + "does-not-exist.kvd").c_str()));
    EXPECT_STREQ(arenaText(), "kept=1;");
    // A directory opens on some systems but cannot be read.
    EXPECT_FALSE(loadArenaMod(::testing::TempDir().c_str()));
    EXPECT_STREQ(arenaText(), "kept=1;");
}

TEST(ArenaMod, ASyntaxErrorLoadsAndFailsOnlyWhenBuilt) {
    ASSERT_TRUE(loadArenaMod(writeFile("broken.kvd", "addbox(1,5,1,0); x = ;").c_str()));
    const char* message = nullptr;
    // Swaps in a silent reporter so the expected error opens no message box; the usual one is put
    // back before the checks.
    scriptErrorReporter = [](const char*) {};
    EXPECT_FALSE(buildScriptWorld(arenaText()));
    // The message is read from the compiler itself, since the silent reporter drops it.
    message = scriptCompiler.errorMessage;
    scriptErrorReporter = showScriptErrorBox;
    EXPECT_STREQ(message, "Value or ( expected");
    clearArenaWorld();
}

// Points XDG_CONFIG_HOME at a directory of this process's own, so the tests never touch the user's
// settings and parallel runs don't share a stored path.
class StoredModPath : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        // Copied into a string because setenv may invalidate the pointer getenv returned. hadValue
        // keeps an unset variable apart from an empty one, so TearDown can restore either.
        saved = old ? old : "";
        hadValue = old != nullptr;
        std::string home = ::testing::TempDir() + "mod-config-" + std::to_string(getpid());
        setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    }
    void TearDown() override {
        if (hadValue) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
    }
    std::string saved;
    bool hadValue = false;
};

TEST_F(StoredModPath, IsKeptBesideTheSettingsAndLoadedAtStartUp) {
    std::string mod = writeFile("stored.kvd", "stored=1;");
    ASSERT_TRUE(storeArenaModPath(mod));
    EXPECT_EQ(storedArenaModPath(), mod);
    std::ifstream file(std::string(std::getenv("XDG_CONFIG_HOME")) + "/Drelix/Kelvanto/modfile");
    std::string line;
    std::getline(file, line);
    EXPECT_EQ(line, mod);
    // Loads a different text first, so that finding stored=1; afterwards can only come from the
    // stored path.
    ASSERT_TRUE(loadArenaMod(writeFile("other.kvd", "other=1;").c_str()));
    loadStoredArenaMod();
    EXPECT_STREQ(arenaText(), "stored=1;");
}

TEST_F(StoredModPath, AnEmptyChoiceMeansTheDefaultRing) {
    ASSERT_TRUE(storeArenaModPath(""));
    EXPECT_EQ(storedArenaModPath(), "");
    ASSERT_TRUE(loadArenaMod(writeFile("before.kvd", "before=1;").c_str()));
    // With no path stored nothing is loaded, and the call does not clear a text already held.
    loadStoredArenaMod();
    EXPECT_STREQ(arenaText(), "before=1;");
}

// A mod that is not a regular file leaves the earlier text; a huge sparse
// one is cut at the limit like any long file, and its zeros make it empty.
TEST(ArenaMod, EveryFileKindGivesItsFallback) {
    for (const FileKindCase& c : fileKinds()) {
        // Reloaded in each round, because the sparse case replaces the text and the next kind
        // needs a known one to keep.
        ASSERT_TRUE(loadArenaMod(writeFile("before-kind.kvd", "kept=1;").c_str()));
        std::string path = ::testing::TempDir() + "kind.kvd";
        makeFileKind(c.kind, path);
        bool sparse = c.kind == FileKind::hugeSparse;
        EXPECT_EQ(loadArenaMod(path.c_str()), sparse) << c.name;
        EXPECT_STREQ(arenaText(), sparse ? "" : "kept=1;") << c.name;
        // remove_all also takes a directory, which a plain file removal would not manage if it had
        // contents.
        std::filesystem::remove_all(path);
    }
}

TEST_F(StoredModPath, EveryKindOfStoredValueOrStoredFileLeavesTheTextAlone) {
    std::string valuePath = std::string(std::getenv("XDG_CONFIG_HOME")) + "/Drelix/Kelvanto/modfile";
    std::string target = ::testing::TempDir() + "stored-kind.kvd";
    for (const FileKindCase& c : fileKinds()) {
        // The value itself of that kind: no path is stored.
        makeFileKind(c.kind, valuePath);
        EXPECT_EQ(storedArenaModPath(), "") << c.name;
        // A stored path naming that kind: the start-up keeps what it had.
        std::filesystem::remove_all(valuePath);
        // The value's path was cleared just before, so this writes an ordinary file; the odd kind
        // now sits at the target it names.
        ASSERT_TRUE(storeArenaModPath(target));
        makeFileKind(c.kind, target);
        ASSERT_TRUE(loadArenaMod(writeFile("before-stored.kvd", "kept=1;").c_str()));
        loadStoredArenaMod();
        // The sparse target does load, and its leading zero ends the text at once; the other kinds
        // leave kept=1; in place.
        EXPECT_STREQ(arenaText(), c.kind == FileKind::hugeSparse ? "" : "kept=1;") << c.name;
        std::filesystem::remove_all(target);
    }
    std::filesystem::remove_all(valuePath);
}

}  // namespace
