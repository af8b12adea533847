// Clips come from a module (ffmpeg/clip_file_ffmpeg.cpp) loaded when the
// first one is asked for.
#include <string>

#include "platform/clip_file.h"
#include "platform/linux/ffmpeg/clip_module.h"
#include "platform/linux/own_module.h"

namespace {

struct ModuleState {
    bool tried = false;
    const ClipModule* module = nullptr;
    std::string error;  // also the text `error` points at
};

ModuleState loaded;

const ClipModule* loadModule(const char** error) {
    if (!loaded.tried) {
        loaded.tried = true;
        std::string reasons;
        loaded.module = static_cast<const ClipModule*>(
            loadOwnModule(KELVANTO_CLIP_MODULE_FILE, KELVANTO_CLIP_MODULE_ENTRY, reasons));
        loaded.error = "the clip encoder cannot be loaded (" + reasons + ")";
    }
    if (!loaded.module && error) *error = loaded.error.c_str();
    return loaded.module;
}

}  // namespace

bool clipRecordingAvailable(const char** error) { return loadModule(error) != nullptr; }

bool openClipFile(const ClipRequest& request, const char** error) {
    const ClipModule* module = loadModule(error);
    return module && module->open(request, error);
}

bool writeClipFrame(const std::uint32_t* pixels, const char** error) {
    const ClipModule* module = loadModule(error);
    return module && module->writeFrame(pixels, error);
}

bool writeClipSound(const std::int16_t* samples, int frames, const char** error) {
    const ClipModule* module = loadModule(error);
    return module && module->writeSound(samples, frames, error);
}

bool finishClipFile(const char** error) {
    const ClipModule* module = loadModule(error);
    return module && module->finish(error);
}

void abandonClipFile() {
    if (const ClipModule* module = loadModule(nullptr)) module->abandon();
}
