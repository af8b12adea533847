#pragma once
// What the clip-encoder module hands the binary: the calls of
// platform/clip_file.h, loaded by own_module.h only when a clip is made.
#include "platform/clip_file.h"

struct ClipModule {
    bool (*open)(const ClipRequest& request, const char** error);
    bool (*writeFrame)(const std::uint32_t* pixels, const char** error);
    bool (*writeSound)(const std::int16_t* samples, int frames, const char** error);
    bool (*finish)(const char** error);
    void (*abandon)();
};

#define KELVANTO_CLIP_MODULE_FILE "kelvanto-clip-ffmpeg.so"
#define KELVANTO_CLIP_MODULE_ENTRY "kelvantoClipModule"
extern "C" const ClipModule* kelvantoClipModule();
