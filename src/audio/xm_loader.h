#pragma once
// Reads an XM module through the installed module stream (module_stream.h)
// into an XmModule: patterns unpacked, samples converted to 16-bit PCM with
// the delta coding undone and a guard value after each loop end, so the
// mixer needs no per-sample conversion or edge test.
#include "audio/xm_module.h"

// The module, or nullptr when the stream is missing or cannot be opened or
// the data are refused; then `failure` (if given) receives a reason such as
// "an instrument has more than 16 samples". Everything allocated is freed on
// failure.
XmModule* loadModule(const char* name, const char** failure = nullptr);

// Frees a module's memory only. Playing modules are released with
// freeModule (mixer.h), which stops the music first.
void releaseModule(XmModule* module);
