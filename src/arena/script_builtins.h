#pragma once
// The built-in table's entries: the vector functions and operators entered
// at start-up, and the scene commands appended before the first arena.
#include "arena/script_compiler.h"

extern const BuiltinEntry builtinFunctions[builtinFunctionCount];
extern const BuiltinEntry sceneCommands[sceneCommandCount];
extern const OperatorEntry scriptOperators[scriptOperatorCount];

// Work units of one operator application and of one built-in call, on top
// of the reading: each is about what the step takes at its slowest
// (a power is an exponential and a logarithm, and a cosine when the base is
// negative, three times over; the dearest built-ins take three cosines of a
// huge argument), so that no unit of the budget takes longer than reading
// a few characters.
int operatorWork(char character);
constexpr int builtinCallWork = 48;

// One component of a^b: exp(ln(a)·b), and for a negative base the real
// part of the principal complex power.
float scriptPower(float a, float b);

// `random`: it sits among the scene commands and arrives with them, so a
// script compiled before the first arena build cannot call it.
void randomBuiltin(Vec3* v);
