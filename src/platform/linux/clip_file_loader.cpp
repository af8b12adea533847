// Clips come from a module (ffmpeg/clip_file_ffmpeg.cpp) loaded when the
// first one is asked for.
#include <string>

#include "platform/clip_file.h"
#include "platform/linux/ffmpeg/clip_module.h"
#include "platform/linux/own_module.h"

// The distribution's packages of the FFmpeg libraries the module was built
// against, for the message when they are missing.
#ifndef KELVANTO_FFMPEG_PACKAGES
#define KELVANTO_FFMPEG_PACKAGES "FFmpeg's libavcodec, libavformat, libavutil, libswscale and libswresample"
#endif

namespace {

struct ModuleState {
    bool tried = false;
    const ClipModule* module = nullptr;
    std::string error;  // also the text `error` points at
};

ModuleState loaded;

// One line a user can act on: the module missing, a library it needs
// missing (the loader names that library first), or the module itself
// unusable (the loader names the module first).
std::string unavailableText(const OwnModuleError& failure) {
    if (!failure.found)
        return "--record needs its clip encoder, " KELVANTO_CLIP_MODULE_FILE ", in " + failure.places +
               ": install it with the binary (cmake --install, or the kelvanto package)";
    if (failure.reasons.compare(0, failure.path.size() + 2, failure.path + ": ") == 0)
        return "--record cannot load its clip encoder (" + failure.reasons + "): install it again with the binary";
    return "--record needs FFmpeg's libraries (" + failure.reasons + "): install " KELVANTO_FFMPEG_PACKAGES;
}

const ClipModule* loadModule(const char** error) {
    if (!loaded.tried) {
        loaded.tried = true;
        OwnModuleError failure;
        loaded.module = static_cast<const ClipModule*>(
            loadOwnModule(KELVANTO_CLIP_MODULE_FILE, KELVANTO_CLIP_MODULE_ENTRY, failure));
        if (!loaded.module) loaded.error = unavailableText(failure);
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
