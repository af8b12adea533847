#pragma once
// The two wrestlers of a new bout, built after the arena and before the
// joint links are rebuilt. Clears the scores after a decided game.
void placeBoutWrestlers();
