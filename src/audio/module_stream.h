#pragma once
// The stream the module loader reads through. Music can only start once all
// five operations are installed; the system installs the built-in stream,
// which serves the module compiled into the binary whatever name it is
// asked for.
#include <cstddef>
#include <cstdint>

using ModuleStreamOpen = void* (*)(const char* name);
using ModuleStreamClose = void (*)(void* stream);
using ModuleStreamRead = std::size_t (*)(void* buffer, std::size_t count, void* stream);
using ModuleStreamSeek = void (*)(void* stream, std::int64_t offset, int origin);  // origin 0 start, 1 current, 2 end
using ModuleStreamTell = std::int64_t (*)(void* stream);

struct ModuleStream {
    ModuleStreamOpen open;
    ModuleStreamClose close;
    ModuleStreamRead read;
    ModuleStreamSeek seek;
    ModuleStreamTell tell;
};

// Installs all five or, when any is missing, none (the previous set is removed).
void installModuleStream(ModuleStreamOpen open, ModuleStreamClose close, ModuleStreamRead read,
                         ModuleStreamSeek seek, ModuleStreamTell tell);
bool moduleStreamInstalled();
const ModuleStream& installedModuleStream();

// The built-in module's stream, and the same kind of stream over any bytes
// in memory (a module file read by a tool, a test fixture). The bytes must
// outlive every load.
void installBuiltinModuleStream();
void installMemoryModuleStream(const std::uint8_t* data, std::size_t size);

// The module compiled into the binary; size 0 when the build has none.
const std::uint8_t* builtinModuleData();
std::size_t builtinModuleSize();
