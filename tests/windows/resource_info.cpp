// Prints what Windows reads from a screen saver's resources, as the Screen
// Saver Settings and Explorer do:
//   resource_info.exe FILE  ->  "name NAME", "icon yes|no", "description TEXT"
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    HMODULE module = LoadLibraryExA(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return 1;
    wchar_t name[256] = {};
    LoadStringW(module, 1, name, 256);
    std::printf("name %ls\n", name);
    std::printf("icon %s\n", FindResourceW(module, MAKEINTRESOURCEW(100), reinterpret_cast<LPCWSTR>(RT_GROUP_ICON)) ? "yes" : "no");
    FreeLibrary(module);
    DWORD ignored = 0, size = GetFileVersionInfoSizeA(argv[1], &ignored);
    static char block[65536];
    void* text = nullptr;
    UINT length = 0;
    if (size > 0 && size <= sizeof block && GetFileVersionInfoA(argv[1], 0, size, block) &&
        VerQueryValueA(block, "\\StringFileInfo\\040904B0\\FileDescription", &text, &length))
        std::printf("description %s\n", static_cast<const char*>(text));
    return 0;
}
