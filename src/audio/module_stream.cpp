#include "audio/module_stream.h"

#include <algorithm>
#include <cstring>

namespace {

ModuleStream installed = {};

// One open stream at a time is all the loader needs; it is released by
// closing, so a second open while one is in use simply rewinds it.
struct MemoryStream {
    const std::uint8_t* data;
    std::int64_t size;
    std::int64_t position;
};

MemoryStream memory = {};
const std::uint8_t* servedData = nullptr;
std::size_t servedSize = 0;

void* memoryOpen(const char*) {
    memory = MemoryStream{servedData, static_cast<std::int64_t>(servedSize), 0};
    return &memory;
}

void memoryClose(void*) {}

std::size_t memoryRead(void* buffer, std::size_t count, void* handle) {
    auto* s = static_cast<MemoryStream*>(handle);
    std::int64_t n = static_cast<std::int64_t>(count);
    if (s->position + n >= s->size) n = s->size - s->position;
    if (n <= 0) return 0;
    std::memcpy(buffer, s->data + s->position, static_cast<std::size_t>(n));
    s->position += n;
    return static_cast<std::size_t>(n);
}

// Clamped at both ends: a lying offset can neither leave the data nor wrap.
void memorySeek(void* handle, std::int64_t offset, int origin) {
    auto* s = static_cast<MemoryStream*>(handle);
    std::int64_t base = origin == 0 ? 0 : origin == 1 ? s->position : s->size;
    std::int64_t p = base;
    if (offset > 0) p = offset > s->size - base ? s->size : base + offset;
    else p = offset < -base ? 0 : base + offset;
    s->position = std::clamp<std::int64_t>(p, 0, s->size);
}

std::int64_t memoryTell(void* handle) { return static_cast<MemoryStream*>(handle)->position; }

}  // namespace

void installModuleStream(ModuleStreamOpen open, ModuleStreamClose close, ModuleStreamRead read,
                         ModuleStreamSeek seek, ModuleStreamTell tell) {
    if (!open || !close || !read || !seek || !tell) {
        installed = {};
        return;
    }
    installed = ModuleStream{open, close, read, seek, tell};
}

bool moduleStreamInstalled() { return installed.open != nullptr; }

const ModuleStream& installedModuleStream() { return installed; }

void installMemoryModuleStream(const std::uint8_t* data, std::size_t size) {
    servedData = data;
    servedSize = data ? size : 0;
    installModuleStream(memoryOpen, memoryClose, memoryRead, memorySeek, memoryTell);
}

void installBuiltinModuleStream() { installMemoryModuleStream(builtinModuleData(), builtinModuleSize()); }
