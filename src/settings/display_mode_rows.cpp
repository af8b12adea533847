/*
 * Turns the listed display modes into the settings window's rows, one per mode, in order.
 */
#include "render/device.h"
#include "settings/settings_window.h"

std::vector<DisplayModeRow> listDisplayModeRows() {
    std::vector<DisplayModeRow> rows;
    for (const DisplayModeEntry& e : listDisplayModes(nullptr))
        rows.push_back(DisplayModeRow{e.width, e.height, e.bitsPerPixel, e.refreshRate});
    return rows;
}
