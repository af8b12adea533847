/*
 * Turns the display modes and applied settings into the rows and selections of the settings
 * window, and turns the chosen rows back into record fields. Resolution row 0 is the default
 * resolution, so mode i sits at row i + 1 in both directions. The content and the saved choice
 * must therefore work from the same mode list.
 */
#include <cstdio>
#include <iterator>

#include "settings/detail_levels.h"
#include "settings/settings_window.h"

// The index is the stored soundOn value, so the order of these two matters.
const char* const soundLabels[2] = {"SOUND OFF", "SOUND ON"};
const char* const defaultResolutionLabel = "DEFAULT RESOLUTION ***";
const char* const settingsWindowTitle = "Configure Kelvanto Dreams Screensaver";

std::string resolutionRowText(const DisplayModeRow& mode) {
    char text[64];
    std::snprintf(text, sizeof text, "%dx%d %dbpp", mode.width, mode.height, mode.bitsPerPixel);
    return text;
}

// A match at index 2 gives row 3. When equal modes are listed twice, the first one is selected.
int preselectedResolutionRow(const std::vector<DisplayModeRow>& modes, const AppliedSettings& applied) {
    for (size_t i = 0; i < modes.size(); ++i) {
        const DisplayModeRow& m = modes[i];
        if (m.width == applied.width && m.height == applied.height && m.bitsPerPixel == applied.bitsPerPixel &&
            m.refreshRate == applied.refreshRate)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

SettingsWindowContent makeSettingsWindowContent(const std::vector<DisplayModeRow>& modes,
                                                const AppliedSettings& applied, const std::string& arenaMod) {
    SettingsWindowContent content;
    content.resolutionRows.push_back(defaultResolutionLabel);
    for (const DisplayModeRow& m : modes) content.resolutionRows.push_back(resolutionRowText(m));
    content.resolutionRow = preselectedResolutionRow(modes, applied);
    // Rows follow the order of detailLevels, which lets applySaveChoice store the row number as
    // the detail level.
    for (const DetailLevel& level : detailLevels) content.detailRows.push_back(level.label);
    content.soundRows.assign(std::begin(soundLabels), std::end(soundLabels));
    // The stored record is not validated on load; a value outside a list
    // shows the row the saver applies for it, so saving untouched stores what
    // the user has been seeing.
    content.detailRow = clampDetailLevel(applied.record.detail);
    content.soundRow = applied.record.soundOn != 0 ? 1 : 0;
    content.arenaMod = arenaMod;
    return content;
}

// The three choices are checked separately, so a list without a selection does not hold back the
// other two.
void applySaveChoice(Settings& record, const std::vector<DisplayModeRow>& modes, int resolutionRow, int detailRow,
                     int soundRow) {
    if (resolutionRow == 0) {
        // Four zeros stand for the default resolution; once applied, they preselect row 0 again
        // unless a listed mode is itself all zeros.
        record.width = record.height = record.bitsPerPixel = record.refreshRate = 0;
    } else if (resolutionRow > 0 && resolutionRow <= static_cast<int>(modes.size())) {
        const DisplayModeRow& m = modes[resolutionRow - 1];
        record.width = m.width;
        record.height = m.height;
        record.bitsPerPixel = m.bitsPerPixel;
        record.refreshRate = m.refreshRate;
    }
    if (detailRow >= 0 && detailRow < detailLevelCount) record.detail = detailRow;
    if (soundRow == 0 || soundRow == 1) record.soundOn = soundRow;
}
