#include "platform/linux/own_module.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#ifndef KELVANTO_MODULE_RELDIR
#define KELVANTO_MODULE_RELDIR "../lib/kelvanto"
#endif

namespace {

std::string binaryDirectory() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    std::string binary(path, static_cast<std::size_t>(length));
    std::size_t slash = binary.rfind('/');
    return slash == std::string::npos ? "." : binary.substr(0, slash);
}

void addReason(std::string& error, const std::string& reason) { error += (error.empty() ? "" : "; ") + reason; }

}  // namespace

const void* loadOwnModule(const char* file, const char* entry, std::string& error) {
    std::string directory = binaryDirectory();
    for (const std::string& candidate :
         {directory + "/" + file, directory + "/" KELVANTO_MODULE_RELDIR "/" + std::string(file)}) {
        void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            addReason(error, dlerror());
            continue;
        }
        auto table = reinterpret_cast<const void* (*)()>(dlsym(handle, entry));
        if (table && table()) return table();
        addReason(error, candidate + ": no " + entry + " in it");
        dlclose(handle);
    }
    return nullptr;
}
