#pragma once
// Best effort: threads that must not starve (the music renderer) ask for the
// highest priority the system grants an ordinary user; refusal is silent.
void raiseCurrentThreadPriority();
