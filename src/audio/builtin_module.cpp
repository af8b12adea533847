#include "audio/module_stream.h"

#ifdef KELVANTO_HAVE_BUILTIN_MODULE
extern const unsigned char builtinModuleBytes[];
extern const unsigned long builtinModuleBytes_size;

const std::uint8_t* builtinModuleData() { return builtinModuleBytes; }
std::size_t builtinModuleSize() { return builtinModuleBytes_size; }
#else
// A build without the module asset: the stream serves nothing, the loader
// refuses it, and there is no music.
const std::uint8_t* builtinModuleData() { return nullptr; }
std::size_t builtinModuleSize() { return 0; }
#endif
