#include "platform/process.h"

#include <elf.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/environment.h"

namespace {

std::uint64_t dialogOwner = 0;

// The GNU build id note of the program itself, the first object listed.
int readBuildId(dl_phdr_info* info, size_t, void* out) {
    auto& id = *static_cast<std::string*>(out);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_NOTE) continue;
        const char* at = reinterpret_cast<const char*>(info->dlpi_addr + segment.p_vaddr);
        const char* end = at + segment.p_memsz;
        while (at + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) note;
            std::memcpy(&note, at, sizeof note);
            const char* name = at + sizeof note;
            const char* desc = name + ((note.n_namesz + 3) & ~3u);
            if (desc + note.n_descsz > end) break;
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                id.assign(desc, note.n_descsz);
                return 1;
            }
            at = desc + ((note.n_descsz + 3) & ~3u);
        }
    }
    return 1;  // only the program itself is looked at
}

}  // namespace

std::string programBuildIdentity() {
    std::string id;
    dl_iterate_phdr(readBuildId, &id);
    if (!id.empty()) return "build id " + id;
    struct stat info{};
    if (stat("/proc/self/exe", &info) != 0) return {};
    char facts[128];
    std::snprintf(facts, sizeof facts, "program %llu:%llu %lld bytes %lld.%09ld s",
                  static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino),
                  static_cast<long long>(info.st_size), static_cast<long long>(info.st_mtim.tv_sec),
                  static_cast<long>(info.st_mtim.tv_nsec));
    return facts;
}

// SDL and GTK ask the session bus about input methods, screen savers and
// accessibility. Where the session has no bus, D-Bus would start one of
// its own for the X display (autolaunch), which outlives the program; it
// is told there is none.
void prepareProcess() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && address[0]) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0) return;
    setEnvironmentValue("DBUS_SESSION_BUS_ADDRESS", "disabled:", true);
}

std::vector<std::string> programArguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

// xscreensaver and the desktop start the saver with no arguments.
bool bareStartOpensSettings() { return false; }

// xscreensaver runs one hack at a time itself.
bool claimSaverInstance() { return true; }

void setSettingsDialogOwner(std::uint64_t window) { dialogOwner = window; }
std::uint64_t settingsDialogOwner() { return dialogOwner; }
