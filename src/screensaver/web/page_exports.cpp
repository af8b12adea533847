// The functions the page's script calls (web/page.js wraps them).
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "arena/arena_build.h"
#include "arena/arena_mod.h"
#include "arena/script_compiler.h"
#include "audio/sound_switch.h"
#include "physics/ranmar.h"
#include "physics/world.h"
#include "platform/value_store.h"
#include "screensaver/json_text.h"
#include "screensaver/simulation_run.h"
#include "screensaver/web/page_mod.h"
#include "screensaver/web/page_show.h"
#include "settings/detail_levels.h"
#include "settings/settings.h"
#include "shell/bout_step.h"
#include "shell/fpu.h"
#include "shell/game_state.h"

namespace {

// About three days of show: beyond any use, within a long long.
constexpr double maxSimulateTicks = 3.0e7;

const char* scriptError = nullptr;
void keepScriptError(const char* message) { scriptError = message; }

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

}  // namespace

extern "C" {

// The --simulate lines for `ticks` ticks from `seed`, as one string the page
// frees. The show's world is reused, so the show starts a new bout after.
EMSCRIPTEN_KEEPALIVE char* kvSimulate(unsigned seed, double ticks) {
    bool sound = soundOn();
    EffectSink sounds = boutSounds;
    char* text = nullptr;
    std::size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (!out) return nullptr;
    // Anything from a script: NaN would trap in the conversion.
    if (!(ticks >= 0)) ticks = 0;
    if (ticks > maxSimulateTicks) ticks = maxSimulateTicks;
    runSimulation(out, seed, static_cast<long long>(ticks));
    std::fclose(out);
    setSoundOn(sound);
    boutSounds = sounds;
    loadFpuControlWord();
    restartPageShowBout();
    return text;
}

// Runs a mod text through the arena compiler as a bout would build it.
// {"ok":true} makes it the arena of every later bout (and of later visits);
// otherwise {"ok":false,"error":...} with the compiler's message, and the
// arena stays as it was.
EMSCRIPTEN_KEEPALIVE char* kvTryMod(const char* name, const char* text) {
    std::string source(text);
    if (source.size() > static_cast<std::size_t>(maxModTextBytes)) source.resize(maxModTextBytes);
    loadFpuControlWord();
    reserveScratchBodies();
    seedArenaRandom();
    ScriptErrorReporter reporter = scriptErrorReporter;
    scriptErrorReporter = keepScriptError;
    scriptError = nullptr;
    shadowLength = scriptShadowLength;
    bool ok = buildScriptWorld(source.c_str());
    scriptErrorReporter = reporter;
    std::string result = ok ? "{\"ok\":true}" : "{\"ok\":false,\"error\":" + jsonString(scriptError ? scriptError : "") + "}";
    ScriptErrorPlace place = scriptErrorPlace();
    if (!ok && place.line > 0) {
        result.insert(result.size() - 1,
                      ",\"line\":" + std::to_string(place.line) + ",\"column\":" + std::to_string(place.column));
    }
    if (ok && !adoptPageMod(name, source)) result = "{\"ok\":false,\"error\":\"the mod could not be kept\"}";
    restartPageShowBout();
    return copyForPage(result);
}

// Back to the built-in ring from the next visit on.
EMSCRIPTEN_KEEPALIVE int kvForgetMod() { return forgetPageMod() ? 1 : 0; }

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

// The label of detail level `level`, or "" past the last one.
EMSCRIPTEN_KEEPALIVE const char* kvDetailLabel(int level) {
    return level >= 0 && level < detailLevelCount ? detailLevels[level].label : "";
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
