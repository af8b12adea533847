// The adapter's display modes as SDL reports them.
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/render_device.h"

namespace {

PixelLayout layoutOf(Uint32 format) {
    switch (format) {
    case SDL_PIXELFORMAT_RGB888: return PixelLayout::X8R8G8B8;
    case SDL_PIXELFORMAT_ARGB8888: return PixelLayout::A8R8G8B8;
    case SDL_PIXELFORMAT_RGB24: return PixelLayout::R8G8B8;
    case SDL_PIXELFORMAT_RGB565: return PixelLayout::R5G6B5;
    default: return PixelLayout::Other;
    }
}


// Video is started just for the query when nothing else has started it
// (the settings window), and left running: closing the connection again
// can leave an X server without clients, which resets it under the next
// client to connect.
struct VideoForQuery {
    bool ok = false;
    VideoForQuery() {
        // SIGINT and SIGTERM belong to our own watcher, not to SDL's quit event.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ok = SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
};

bool displayIdentifier(int adapter, std::uint8_t* identifier) {
    if (adapter < 0 || adapter >= SDL_GetNumVideoDisplays()) return false;
    // The display's name, padded: stable for the same monitor between runs.
    std::memset(identifier, 0, 16);
    const char* name = SDL_GetDisplayName(adapter);
    if (name) std::memcpy(identifier, name, std::min<size_t>(std::strlen(name), 16));
    return true;
}

}  // namespace

int adapterModes(int adapter, AdapterMode* modes, int capacity) {
    VideoForQuery video;
    if (!video.ok || adapter < 0 || adapter >= SDL_GetNumVideoDisplays()) return -1;
    int total = SDL_GetNumDisplayModes(adapter), count = 0;
    for (int i = 0; i < total && count < capacity; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(adapter, i, &mode) != 0) continue;
        modes[count++] = AdapterMode{mode.w, mode.h, mode.refresh_rate, layoutOf(mode.format)};
    }
    return count;
}

bool adapterIdentifier(int adapter, std::uint8_t* identifier) {
    VideoForQuery video;
    return video.ok && displayIdentifier(adapter, identifier);
}

int adapterWithIdentifier(const std::uint8_t* identifier) {
    VideoForQuery video;
    if (!video.ok) return -1;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        std::uint8_t own[16];
        if (displayIdentifier(i, own) && std::memcmp(own, identifier, 16) == 0) return i;
    }
    return -1;
}

