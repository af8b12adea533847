/*
 * Exercises loading and saving of the settings on real files, under a directory that
 * XDG_CONFIG_HOME names. Loading takes the bytes of the value file through editedSettings to
 * appliedSettings, falling back to defaults when the value is unusable; saving writes
 * editedSettings out by way of a temporary file. Both structures are globals that outlive a test,
 * so tests set or load them before relying on them. The last test goes below the settings,
 * straight to the value store.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/file_kinds.h"
#include "platform/value_store.h"
#include "settings/settings.h"

namespace {

// Each test gets an empty settings home.
class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        // Other test runs on the machine use the same names: the process id
        // keeps the directories apart.
        home = std::filesystem::temp_directory_path() /
               ("kv-settings-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run leaves its tree behind and process ids come round again, so leftovers go
        // first. The directory is not created here: a test that stores nothing starts without any
        // settings home.
        std::filesystem::remove_all(home);
        setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(home); }

    std::filesystem::path file() const { return home / "Drelix" / "Kelvanto" / "configf"; }

    // Puts raw bytes in place without saveSettings, so a test can plant wrong lengths and
    // out-of-range fields. The temporary stream closes at the end of its statement, so the bytes
    // are in the file before a load follows.
    void store(const std::vector<unsigned char>& bytes) const {
        std::filesystem::create_directories(file().parent_path());
        std::ofstream(file(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

    // Lays out each field low byte first whatever the host's byte order: 1024 (0x400) becomes 00
    // 04 00 00. The cast to unsigned comes before the shift so that negative fields give their
    // two's complement bytes. The order is width, height, bits per pixel, refresh rate, detail,
    // sound.
    static std::vector<unsigned char> record(std::vector<std::int32_t> fields) {
        std::vector<unsigned char> bytes;
        for (std::int32_t f : fields)
            for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(f) >> (8 * i)));
        return bytes;
    }

    // Checks the raw record and also the values derived from it: detail 2 has to come out as four
    // lights with shadows.
    void expectDefaults() const {
        const Settings& s = appliedSettings.record;
        EXPECT_EQ(s.width, 640);
        EXPECT_EQ(s.height, 480);
        EXPECT_EQ(s.bitsPerPixel, 32);
        EXPECT_EQ(s.refreshRate, 0);
        EXPECT_EQ(s.detail, 2);
        EXPECT_EQ(s.soundOn, 1);
        EXPECT_EQ(appliedSettings.lightCount, 4);
        EXPECT_TRUE(appliedSettings.shadowsEnabled);
        EXPECT_TRUE(appliedSettings.soundEnabled);
        EXPECT_EQ(appliedSettings.width, 640);
        EXPECT_EQ(appliedSettings.height, 480);
    }

    std::filesystem::path home;
};

}  // namespace

TEST_F(SettingsStore, FirstRunAppliesTheDefaults) {
    // Applies values that all differ from the defaults, so the defaults seen afterwards must come
    // from the load and not from the initial state of the globals.
    editedSettings = Settings{1, 2, 3, 4, 0, 0};
    applySettings(editedSettings);
    loadSettings();
    expectDefaults();
}

TEST_F(SettingsStore, ValueOfAnotherLengthLoadsTheDefaults) {
    std::vector<unsigned char> full = record({1024, 768, 32, 60, 3, 0});
    for (size_t length : {size_t{0}, size_t{20}, size_t{23}, size_t{25}, size_t{48}}) {
        SCOPED_TRACE(length);
        std::vector<unsigned char> bytes = full;
        // Cuts the record short or pads it with 0x11. From 20 bytes up the leading fields are
        // intact, so a loader that accepted a prefix would show a width of 1024 instead of 640.
        bytes.resize(length, 0x11);
        store(bytes);
        loadSettings();
        expectDefaults();
    }
}

TEST_F(SettingsStore, StoredRecordIsLittleEndianAndAppliedOnLoad) {
    store(record({1024, 768, 32, 75, 0, 0}));
    loadSettings();
    const AppliedSettings& a = appliedSettings;
    EXPECT_EQ(a.width, 1024);
    EXPECT_EQ(a.height, 768);
    EXPECT_EQ(a.bitsPerPixel, 32);
    EXPECT_EQ(a.refreshRate, 75);
    EXPECT_EQ(a.lightCount, 1);
    EXPECT_FALSE(a.shadowsEnabled);
    EXPECT_FALSE(a.soundEnabled);
}

TEST_F(SettingsStore, AllZeroDisplayFieldsAskForTheDesktopSize) {
    // Zero sizes are a valid choice and must come through as zeros, not be replaced by the default
    // 640x480.
    store(record({0, 0, 0, 0, 3, 1}));
    loadSettings();
    EXPECT_EQ(appliedSettings.width, 0);
    EXPECT_EQ(appliedSettings.height, 0);
    EXPECT_EQ(appliedSettings.lightCount, 12);
    EXPECT_TRUE(appliedSettings.shadowsEnabled);
}

TEST_F(SettingsStore, DetailOutsideTheTableIsClampedButKeptInTheRecord) {
    struct Case {
        std::int32_t detail;
        int lights;
        bool shadows;
    };
    // The levels 0 to 3 give 1, 2, 4 and 12 lights, with shadows from level 1 up. So 7 is applied
    // as 3 and negative values as 0, while 1 is in range and passes unchanged.
    for (Case c : {Case{7, 12, true}, Case{-1, 1, false}, Case{INT32_MIN, 1, false}, Case{1, 2, true}}) {
        SCOPED_TRACE(c.detail);
        store(record({640, 480, 32, 0, c.detail, 1}));
        loadSettings();
        EXPECT_EQ(appliedSettings.lightCount, c.lights);
        EXPECT_EQ(appliedSettings.shadowsEnabled, c.shadows);
        EXPECT_EQ(appliedSettings.record.detail, c.detail);
    }
}

TEST_F(SettingsStore, SaveWritesExactly24BytesAtomicallyAndLoadsBack) {
    loadSettings();
    editedSettings = Settings{1920, 1080, 0, 144, 1, 0};
    ASSERT_TRUE(saveSettings());
    EXPECT_EQ(std::filesystem::file_size(file()), 24u);
    // Nothing but the value itself is left beside it.
    auto entries = std::distance(std::filesystem::directory_iterator(file().parent_path()),
                                 std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 1);
    std::ifstream in(file(), std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, record({1920, 1080, 0, 144, 1, 0}));
    // Overwrites the values still in memory, so that the ones checked below can only have come
    // from the file.
    resetSettingsToDefaults();
    loadSettings();
    EXPECT_EQ(editedSettings.width, 1920);
    EXPECT_EQ(editedSettings.refreshRate, 144);
    EXPECT_EQ(appliedSettings.lightCount, 2);
}

TEST_F(SettingsStore, SaveThatCannotCreateTheDirectoryReportsFailure) {
    // A file where the directory should be: no rights make that writable.
    std::filesystem::create_directories(file().parent_path().parent_path());
    std::ofstream(file().parent_path()) << "in the way";
    // The ones differ from the defaults, so the load after the failed save has to replace them
    // rather than keep what was being edited.
    editedSettings = Settings{1, 1, 1, 1, 1, 1};
    EXPECT_FALSE(saveSettings());
    loadSettings();
    expectDefaults();
}

TEST_F(SettingsStore, EveryKindOfStoredValueLoadsTheDefaults) {
    for (const FileKindCase& c : fileKinds()) {
        makeFileKind(c.kind, file().string());
        editedSettings = Settings{1, 2, 3, 4, 3, 0};
        loadSettings();
        SCOPED_TRACE(c.name);
        expectDefaults();
        // Clears whatever this kind put under the name, so the next kind finds it free.
        std::filesystem::remove_all(file());
    }
}

// A save killed between write and rename leaves NAME.tmp-PID behind; the
// next save removes those whose process is gone or is not one of ours, and
// keeps the rest.
TEST_F(SettingsStore, SaveRemovesTemporariesOfSavesThatCanNoLongerFinish) {
    std::filesystem::path dir = file().parent_path();
    std::filesystem::create_directories(dir);
    pid_t gone = fork();
    // _exit skips the exit handlers and stream buffers inherited from the test program, which must
    // not run or be flushed twice.
    if (gone == 0) _exit(0);
    // Until it is reaped, an exited child remains as a zombie and still holds its PID.
    waitpid(gone, nullptr, 0);
    // A live process of ours (this very program), as if in the middle of its save.
    pid_t alive = fork();
    if (alive == 0) {
        pause();
        _exit(0);
    }
    // Alive, but another program now holds the PID.
    pid_t other = fork();
    if (other == 0) {
        execlp("sleep", "sleep", "60", static_cast<char*>(nullptr));
        _exit(1);
    }
    // Between fork and exec the child still runs this program, and its temporary would count as
    // one of ours. Polls until /proc names the new program, for at most 200 waits of 5 ms, about a
    // second.
    for (int i = 0; i < 200 && std::filesystem::read_symlink("/proc/" + std::to_string(other) + "/exe").filename() != "sleep"; ++i)
        usleep(5000);
    const std::string staleDead = "configf.tmp-" + std::to_string(gone);
    const std::string staleOther = "configf.tmp-" + std::to_string(other);
    const std::string busy = "configf.tmp-" + std::to_string(alive);
    // Names that only resemble a temporary of this value: a PID with letters in it, no PID at all,
    // and another value's name with a dead PID.
    const std::string foreign[] = {"configf.tmp-12ab", "configf.tmp-", "other.tmp-" + std::to_string(gone)};
    for (const std::string& name : {staleDead, staleOther, busy, foreign[0], foreign[1], foreign[2]})
        std::ofstream(dir / name) << "partial";
    store(record({800, 600, 32, 60, 1, 1}));
    editedSettings = Settings{1024, 768, 32, 0, 3, 1};
    ASSERT_TRUE(saveSettings());
    // Both children had to stay alive while the save judged their temporaries, so they are ended
    // only now.
    for (pid_t child : {alive, other}) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / staleDead));
    EXPECT_FALSE(std::filesystem::exists(dir / staleOther));
    EXPECT_TRUE(std::filesystem::exists(dir / busy));
    for (const std::string& name : foreign) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
    loadSettings();
    EXPECT_EQ(editedSettings.width, 1024);
}

// A link planted where the save puts its temporary is not followed: the
// file it names keeps its bytes, and the settings are saved all the same,
// readable by their owner only.
TEST_F(SettingsStore, SaveFollowsNoPlantedLinkAndKeepsTheRecordPrivate) {
    std::filesystem::path dir = file().parent_path();
    std::filesystem::create_directories(dir);
    std::filesystem::path target = home / "precious";
    std::ofstream(target) << "keep me";
    std::filesystem::create_symlink(target, dir / ("configf.tmp-" + std::to_string(getpid())));
    editedSettings = Settings{800, 600, 32, 0, 1, 1};
    ASSERT_TRUE(saveSettings());
    std::ifstream in(target);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "keep me");
    EXPECT_EQ(std::filesystem::file_size(file()), 24u);
    EXPECT_EQ(std::filesystem::status(file()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Removes the directories the test made itself, so the next save has to create them and their
    // permissions are its own doing.
    std::filesystem::remove_all(home);
    ASSERT_TRUE(saveSettings());
    EXPECT_EQ(std::filesystem::status(dir).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);
}

TEST(ValueStore, LongerValueReportsMoreThanCapacityAndCopiesNothing) {
    auto home = std::filesystem::temp_directory_path() / ("kv-value-store-long-" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    std::vector<unsigned char> big(1000, 0xab);
    ASSERT_TRUE(writeStoredValue("configf", big.data(), static_cast<int>(big.size())));
    // Starts as zeros so that a copied 0xab in the first byte would show.
    unsigned char buffer[24] = {};
    // A result above the capacity tells the caller that the value did not fit; -1, below, means
    // there is no such value.
    EXPECT_GT(readStoredValue("configf", buffer, 24), 24);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(readStoredValue("missing", buffer, 24), -1);
    std::filesystem::remove_all(home);
}
