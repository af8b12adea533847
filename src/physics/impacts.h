#pragma once
// After the solver: impact records for the next step's warm start, impact
// sounds and shattering.
void processImpacts();
