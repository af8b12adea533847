#pragma once
// The detail levels the user chooses among: how many lights the frame is
// lit by, whether they cast shadows, and how the settings window and the
// page name them. Every reader of a detail value goes through this table.

struct DetailLevel {
    int lightCount;         // directional lights, each with its own pass
    bool shadows;           // stencil shadow volumes for every light
    const char* label;      // the settings window's row
    const char* pageLabel;  // the page's choice, in words a visitor reads at once
};

constexpr int detailLevelCount = 4;
inline constexpr DetailLevel detailLevels[detailLevelCount] = {
    {1, false, "No Shadow", "No shadows"},
    {2, true, "2  Lights", "2 lights with shadows"},
    {4, true, "4  Lights", "4 lights with shadows"},
    {12, true, "12 Lights", "12 lights with shadows"},
};
constexpr int defaultDetailLevel = 2;
constexpr int highestDetailLevel = detailLevelCount - 1;

// The stored record is not checked on load: a detail outside the table is
// drawn at the nearest level (the record itself keeps what was stored).
constexpr int clampDetailLevel(int detail) { return detail < 0 ? 0 : detail > highestDetailLevel ? highestDetailLevel : detail; }
