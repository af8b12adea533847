#include "audio/music_control.h"

#include "audio/mixer.h"
#include "audio/module_stream.h"
#include "audio/xm_loader.h"
#include "audio/sound_switch.h"

namespace {

XmModule* currentModule = nullptr;

}  // namespace

// No sound setting, no device or a module that does not load: no music,
// and nothing to report.
void startMusic(SongPosition position) {
    if (!soundOn()) return;
    if (currentModule) stopMusic();  // a second start must not leak the first module
    installBuiltinModuleStream();
    if (!openOutput(44100)) return;
    XmModule* module = loadModule("f.xm");
    if (!module) return;
    startPlayback(module, static_cast<int>(position));
    currentModule = module;
}

void stopMusic() {
    if (currentModule) freeModule(currentModule);
    currentModule = nullptr;
    closeOutput();
}

// The module is loaded afresh and the output reopened with silent voices.
void restartMusic(SongPosition position) {
    if (!soundOn()) return;
    stopMusic();
    startMusic(position);
}
