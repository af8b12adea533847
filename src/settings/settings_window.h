#pragma once
// The settings window's content and choices, independent of the toolkit
// that shows it: the rows of the three lists, which rows start selected,
// and how a click on "SAVE SETTINGS" turns the selected rows into the
// stored record.
#include <string>
#include <vector>

#include "platform/settings_dialog.h"
#include "settings/settings.h"

struct DisplayModeRow {
    int width, height, bitsPerPixel, refreshRate;
};

extern const char* const soundLabels[2];
extern const char* const defaultResolutionLabel;
extern const char* const settingsWindowTitle;

// The primary display's modes as rows of the resolution list.
std::vector<DisplayModeRow> listDisplayModeRows();

// "%dx%d %dbpp" of a mode (the refresh rate is not shown).
std::string resolutionRowText(const DisplayModeRow& mode);
// 1 + the index of the mode equal to the applied display mode in all four
// fields, or 0 (the default resolution) when none is.
int preselectedResolutionRow(const std::vector<DisplayModeRow>& modes, const AppliedSettings& applied);
SettingsWindowContent makeSettingsWindowContent(const std::vector<DisplayModeRow>& modes,
                                                const AppliedSettings& applied, const std::string& arenaMod);
// Copies the chosen rows into the record. A row outside its list (a list
// left without a selection) keeps the record's current value, so nothing is
// ever indexed out of range.
void applySaveChoice(Settings& record, const std::vector<DisplayModeRow>& modes, int resolutionRow, int detailRow,
                     int soundRow);

// Shows the settings window and acts on its outcome: 1 saved (the record
// and the arena choice are stored), 2 closed (nothing stored), 3 cancelled
// (nothing stored; the caller ends the process with status 0), 0 when no
// window can be shown (no display).
int runSettingsWindow(const char* title);
