/*
 * Finds a module by trying the binary's own folder and then the library folder relative to it, and
 * returns the table its entry point hands out. A file that fails adds its reason and the search
 * goes on, so the error is complete only when the result is null.
 */
#include "platform/linux/own_module.h"

#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#ifndef KELVANTO_MODULE_RELDIR
#define KELVANTO_MODULE_RELDIR "../lib/kelvanto"
#endif

namespace {

std::string binaryDirectory() {
    char path[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    std::string binary(path, static_cast<std::size_t>(length));
    std::size_t slash = binary.rfind('/');
    return slash == std::string::npos ? "." : binary.substr(0, slash);
}

void addReason(std::string& error, const std::string& reason) { error += (error.empty() ? "" : "; ") + reason; }

}  // namespace

const void* loadOwnModule(const char* file, const char* entry, OwnModuleError& error) {
    // The binary's own path has no links in it, so "bin/../lib" is "lib".
    std::string directory = binaryDirectory();
    // For a binary in /usr/bin and the default relative folder, these are /usr/bin and
    // /usr/lib/kelvanto.
    const std::string folders[] = {
        std::filesystem::path(directory).lexically_normal().string(),
        std::filesystem::path(directory + "/" KELVANTO_MODULE_RELDIR).lexically_normal().string()};
    error.places = folders[0] + " or " + folders[1];
    for (const std::string& folder : folders) {
        std::string candidate = folder + "/" + file;
        struct stat status;
        if (stat(candidate.c_str(), &status) != 0) continue;
        if (!error.found) error.path = candidate;
        error.found = true;
        void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* reason = dlerror();
            addReason(error.reasons, reason ? reason : candidate + ": cannot be loaded");
            continue;
        }
        auto table = reinterpret_cast<const void* (*)()>(dlsym(handle, entry));
        // An entry point that returns null counts as a missing one.
        if (table && table()) return table();
        addReason(error.reasons, candidate + ": no " + entry + " in it");
        dlclose(handle);
    }
    if (!error.found) error.reasons = std::string("no ") + file + " in " + error.places;
    return nullptr;
}
