/*
 * Presents the page as adapter 0 with a single mode, taken from desktopSize at each call, and
 * gives it a fixed identifier that maps back to 0.
 */
#include <cstring>

#include "platform/render_device.h"
#include "platform/window.h"

// One adapter with one mode: the page's size.

namespace {

// The eight bytes not listed are zero; all 16 are copied and compared.
const std::uint8_t pageIdentifier[16] = {'w', 'e', 'b', ' ', 'p', 'a', 'g', 'e'};

}  // namespace

int adapterModes(int adapter, AdapterMode* modes, int capacity) {
    if (adapter != 0) return -1;
    int width = 0, height = 0;
    // The adapter exists but has no mode to report, so 0 and not -1.
    if (capacity < 1 || !desktopSize(&width, &height)) return 0;
    modes[0] = AdapterMode{width, height, 60, PixelLayout::X8R8G8B8};
    return 1;
}

bool adapterIdentifier(int adapter, std::uint8_t* identifier) {
    if (adapter != 0) return false;
    std::memcpy(identifier, pageIdentifier, 16);
    return true;
}

int adapterWithIdentifier(const std::uint8_t* identifier) {
    return std::memcmp(identifier, pageIdentifier, 16) == 0 ? 0 : -1;
}
