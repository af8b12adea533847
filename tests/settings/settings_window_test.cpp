/*
 * Tests the data behind the settings window without opening one. makeSettingsWindowContent turns
 * the display modes and applied settings into list rows and preselected indices, and
 * applySaveChoice turns chosen indices back into a Settings record. Both directions share one
 * numbering: resolution row 0 is the default, so modes[i] sits at row i + 1.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "settings/settings_window.h"

namespace {

const std::vector<DisplayModeRow> modes = {{800, 600, 32, 60}, {1024, 768, 32, 60}, {1280, 1024, 0, 75}};

// Leaves the light count, shadow and sound flags at zero, so detail and sound reach the window
// content only through the record.
AppliedSettings appliedWith(int w, int h, int bpp, int hz, int detail = 2, int sound = 1) {
    AppliedSettings a{};
    a.record = Settings{w, h, bpp, hz, detail, sound};
    a.width = w;
    a.height = h;
    a.bitsPerPixel = bpp;
    a.refreshRate = hz;
    return a;
}

}  // namespace

TEST(SettingsWindow, RowsAndLabels) {
    SettingsWindowContent c = makeSettingsWindowContent(modes, appliedWith(0, 0, 0, 0), "");
    ASSERT_EQ(c.resolutionRows.size(), 4u);
    EXPECT_EQ(c.resolutionRows[0], "DEFAULT RESOLUTION ***");
    EXPECT_EQ(c.resolutionRows[1], "800x600 32bpp");
    EXPECT_EQ(c.resolutionRows[3], "1280x1024 0bpp");
    EXPECT_EQ(c.detailRows, (std::vector<std::string>{"No Shadow", "2  Lights", "4  Lights", "12 Lights"}));
    EXPECT_EQ(c.soundRows, (std::vector<std::string>{"SOUND OFF", "SOUND ON"}));
}

TEST(SettingsWindow, Preselection) {
    struct Case {
        AppliedSettings applied;
        int row;
    } cases[] = {
        {appliedWith(0, 0, 0, 0), 0},          // all-zero display fields: the default resolution
        {appliedWith(1024, 768, 32, 60), 2},   // exact match in all four fields
        {appliedWith(1024, 768, 32, 75), 0},   // refresh differs: a mode no longer listed
        {appliedWith(1280, 1024, 0, 75), 3},
        {appliedWith(640, 480, 32, 0), 0},     // first-run defaults not in the list
    };
    // Row 0 answers both for all-zero fields and for a mode that is not found. 1024x768 at 60 sits
    // at index 1 of the list and so gives row 2.
    for (const Case& c : cases) EXPECT_EQ(preselectedResolutionRow(modes, c.applied), c.row);
    SettingsWindowContent content = makeSettingsWindowContent(modes, appliedWith(800, 600, 32, 60, 3, 0), "");
    EXPECT_EQ(content.detailRow, 3);
    EXPECT_EQ(content.soundRow, 0);
}

// A stored value outside a list shows, and saves back, what the saver applies
// for it: the window never turns a level into another one.
TEST(SettingsWindow, OutOfRangeRecordShowsWhatTheSaverApplies) {
    struct Case {
        int detail, sound;
        int detailRow, soundRow;
    } cases[] = {
        {9, 5, 3, 1}, {4, -1, 3, 1}, {INT32_MAX, 2, 3, 1}, {-1, 0, 0, 0}, {INT32_MIN, 1, 0, 1}, {1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        applySettings(Settings{800, 600, 32, 60, c.detail, c.sound});
        // Has to be a copy: the second applySettings below overwrites the global, and the two
        // results are then compared.
        const AppliedSettings stored = appliedSettings;
        SettingsWindowContent content = makeSettingsWindowContent(modes, stored, "");
        EXPECT_EQ(content.detailRow, c.detailRow) << c.detail;
        EXPECT_EQ(content.soundRow, c.soundRow) << c.sound;
        Settings saved = stored.record;
        // Saves the preselected rows untouched. A stored detail of 9 shows as row 3 and is saved
        // as 3, which must apply the same lights and shadows as 9 did; likewise a sound of -1
        // shows and saves as on.
        applySaveChoice(saved, modes, content.resolutionRow, content.detailRow, content.soundRow);
        EXPECT_EQ(saved.detail, c.detailRow);
        applySettings(saved);
        EXPECT_EQ(appliedSettings.lightCount, stored.lightCount) << c.detail;
        EXPECT_EQ(appliedSettings.shadowsEnabled, stored.shadowsEnabled) << c.detail;
        EXPECT_EQ(appliedSettings.soundEnabled, stored.soundEnabled) << c.sound;
    }
    // The loop leaves its last case in the globals; this puts the defaults back for later tests.
    resetSettingsToDefaults();
    applySettings(editedSettings);
}

TEST(SettingsWindow, SaveCopiesTheChosenRows) {
    Settings s{640, 480, 32, 0, 2, 1};
    // Row 3 is modes[2], because the default row comes first.
    applySaveChoice(s, modes, 3, 0, 0);
    EXPECT_EQ(s.width, 1280);
    EXPECT_EQ(s.height, 1024);
    EXPECT_EQ(s.bitsPerPixel, 0);
    EXPECT_EQ(s.refreshRate, 75);
    EXPECT_EQ(s.detail, 0);
    EXPECT_EQ(s.soundOn, 0);
    // Choosing the default row must zero all four display fields, or parts of the 1280x1024 mode
    // just saved would linger.
    applySaveChoice(s, modes, 0, 3, 1);
    EXPECT_EQ(s.width, 0);
    EXPECT_EQ(s.height, 0);
    EXPECT_EQ(s.bitsPerPixel, 0);
    EXPECT_EQ(s.refreshRate, 0);
    EXPECT_EQ(s.detail, 3);
    EXPECT_EQ(s.soundOn, 1);
}

TEST(SettingsWindow, ListsWithoutSelectionNeverIndexOutOfRange) {
    Settings s{1024, 768, 32, 60, 1, 0};
    // -1 stands for no selection, and 4 is the first index past the three modes plus the default
    // row. An index outside its list leaves the matching fields as they were.
    for (int bad : {-1, 4, 99}) {
        applySaveChoice(s, modes, bad, bad, bad);
        EXPECT_EQ(s.width, 1024);
        EXPECT_EQ(s.detail, 1);
        EXPECT_EQ(s.soundOn, 0);
    }
    // An empty mode list leaves only the default row.
    applySaveChoice(s, {}, 1, 2, 1);
    // Row 1 would need modes[0], which an empty list lacks, so the old size stays; row 0 needs no
    // mode and still works.
    EXPECT_EQ(s.width, 1024);
    applySaveChoice(s, {}, 0, 2, 1);
    EXPECT_EQ(s.width, 0);
}
