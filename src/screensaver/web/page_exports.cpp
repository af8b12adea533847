// The functions the page's script calls (web/page.js wraps them).
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "arena/arena_check.h"
#include "arena/arena_mod.h"
#include "physics/world.h"
#include "platform/value_store.h"
#include "screensaver/json_text.h"
#include "screensaver/simulation_run.h"
#include "screensaver/web/page_mod.h"
#include "screensaver/web/page_show.h"
#include "settings/detail_levels.h"
#include "settings/settings.h"
#include "shell/fpu.h"
#include "shell/game_state.h"

namespace {

// About three days of show: beyond any use, within a long long.
constexpr double maxSimulateTicks = 3.0e7;

// The stored record into the edited one. Loading applies it as well, and
// the running show keeps what it started with (the address's overrides,
// the window's size).
void loadStoredRecord() {
    AppliedSettings running = appliedSettings;
    loadSettings();
    appliedSettings = running;
}

char* copyForPage(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy) std::snprintf(copy, text.size() + 1, "%s", text.c_str());
    return copy;
}

// Arena texts come from the page as bytes; like a mod file, a text ends at
// its first zero byte and at 65,535 bytes.
std::string pageText(const unsigned char* bytes, int length) {
    if (bytes == nullptr || length <= 0) return {};
    std::size_t size = static_cast<std::size_t>(length < maxModTextBytes ? length : maxModTextBytes);
    const void* zero = std::memchr(bytes, 0, size);
    if (zero) size = static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - bytes);
    return std::string(reinterpret_cast<const char*>(bytes), size);
}

// {"ok":true,"boxes":N}, or {"ok":false,"error":"…","line":L,"column":C}
// (line and column null when not known).
std::string arenaCheckJson(const ArenaCheck& check) {
    if (check.ok) return "{\"ok\":true,\"boxes\":" + std::to_string(check.boxes) + "}";
    std::string place = check.line > 0
                            ? ",\"line\":" + std::to_string(check.line) + ",\"column\":" + std::to_string(check.column)
                            : ",\"line\":null,\"column\":null";
    return "{\"ok\":false,\"error\":" + jsonString(check.error.c_str()) + place + "}";
}

}  // namespace

extern "C" {

// The --simulate lines for `ticks` ticks from `seed`, as one string the page
// frees. The show's world is reused, so the show starts a new bout after.
EMSCRIPTEN_KEEPALIVE char* kvSimulate(unsigned seed, double ticks) {
    char* text = nullptr;
    std::size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (!out) return nullptr;
    // Anything from a script: NaN would trap in the conversion.
    if (!(ticks >= 0)) ticks = 0;
    if (ticks > maxSimulateTicks) ticks = maxSimulateTicks;
    runSimulation(out, seed, static_cast<long long>(ticks));
    std::fclose(out);
    loadFpuControlWord();
    restartPageShowBout();
    return text;
}

// Builds an arena text as a bout would, beside the running show, and says
// whether it compiles: {"ok":true,"boxes":N} or the compiler's message with
// its line and column. The show goes on untouched.
EMSCRIPTEN_KEEPALIVE char* kvCheckArena(const unsigned char* bytes, int length) {
    loadFpuControlWord();
    return copyForPage(arenaCheckJson(checkArenaText(pageText(bytes, length))));
}

// A new bout at once in the arena of `name` and its text, for this visit
// (nothing is stored). 1 when the text could be put in place.
EMSCRIPTEN_KEEPALIVE int kvTryArena(const char* name, const unsigned char* bytes, int length) {
    if (!usePageArena(name, pageText(bytes, length))) return 0;
    restartPageShowBout();
    return 1;
}

// Keeps the arena for the later bouts and visits; the running bout goes on.
EMSCRIPTEN_KEEPALIVE int kvKeepArena(const char* name, const unsigned char* bytes, int length) {
    return adoptPageMod(name, pageText(bytes, length)) ? 1 : 0;
}

// A new bout at once on the default ring, for this visit (nothing stored).
EMSCRIPTEN_KEEPALIVE int kvUseDefaultRing() {
    usePageDefaultRing();
    restartPageShowBout();
    return 1;
}

// The arena the show builds: {"name":"x.kvd","text":"..."}, or nulls for the
// default ring.
EMSCRIPTEN_KEEPALIVE char* kvArenaInUse() {
    const char* text = arenaText();
    if (!text) return copyForPage("{\"name\":null,\"text\":null}");
    return copyForPage("{\"name\":" + jsonString(pageArenaName().c_str()) + ",\"text\":" + jsonString(text) + "}");
}

// Back to the built-in ring from the next visit on.
EMSCRIPTEN_KEEPALIVE int kvForgetMod() { return forgetPageMod() ? 1 : 0; }

// Frames the show has drawn so far.
EMSCRIPTEN_KEEPALIVE int kvDrawnFrames() { return pageShowDrawnFrames(); }

// The stored choices the settings panel starts from: detail * 2 + sound. A
// stored detail outside the table shows as the level the saver draws it at.
EMSCRIPTEN_KEEPALIVE int kvStoredChoices() {
    loadStoredRecord();
    int detail = clampDetailLevel(editedSettings.detail);
    return detail * 2 + (editedSettings.soundOn != 0 ? 1 : 0);
}

// What this run uses (the address may override the stored choices), in
// the same form.
EMSCRIPTEN_KEEPALIVE int kvRunChoices() {
    return appliedSettings.record.detail * 2 + (appliedSettings.soundEnabled ? 1 : 0);
}

// The page's label of detail level `level`, or "" past the last one.
EMSCRIPTEN_KEEPALIVE const char* kvDetailLabel(int level) {
    return level >= 0 && level < detailLevelCount ? detailLevels[level].pageLabel : "";
}

// Stores the panel's choices; the display mode is always the window's size.
EMSCRIPTEN_KEEPALIVE int kvStoreChoices(int detail, int sound) {
    if (detail < 0 || detail > highestDetailLevel || sound < 0 || sound > 1) return 0;
    loadStoredRecord();
    Settings record = editedSettings;
    record.width = record.height = record.bitsPerPixel = record.refreshRate = 0;
    record.detail = detail;
    record.soundOn = sound;
    editedSettings = record;
    return saveSettings() ? 1 : 0;
}

}  // extern "C"
