// Changes the display mode for a moment, as a game taking the screen
// would: to W x H, then after MS milliseconds back to the stored mode.
//   display_mode.exe W H MS [BITS]
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = static_cast<DWORD>(std::atoi(argv[1]));
    mode.dmPelsHeight = static_cast<DWORD>(std::atoi(argv[2]));
    mode.dmBitsPerPel = argc > 4 ? static_cast<DWORD>(std::atoi(argv[4])) : 32;
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
    LONG changed = ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN);
    std::printf("change %ld\n", changed);
    Sleep(static_cast<DWORD>(std::atoi(argv[3])));
    LONG restored = ChangeDisplaySettingsW(nullptr, 0);
    std::printf("restore %ld\n", restored);
    return changed == DISP_CHANGE_SUCCESSFUL && restored == DISP_CHANGE_SUCCESSFUL ? 0 : 1;
}
