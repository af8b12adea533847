#pragma once
// The two wrestlers of a new bout, built after the arena and before the
// joint links are rebuilt, each with a fresh personality.
void placeBoutWrestlers();
