#pragma once
// The velocities the solver's iterations work on, one aligned record per
// body, so that every row loads and stores whole registers. They are
// copied in from the bodies once the rows are set up and copied back
// whenever code outside the solver (the muscle hook, impacts) is to see
// or change them.
#include "physics/packed3.h"
#include "physics/world.h"

struct alignas(16) SolverBody {
    Packed3 angularVelocity;
    Packed3 velocity;
    Packed3 invMass;  // in every lane
    Packed3 invInertia;
};

extern SolverBody solverBodies[maxBodies];

// Forgets the bodies of the last step.
void beginSolverBodies();
// Adds a body the rows refer to; returns its index in solverBodies.
int useSolverBody(const Body& body);
// Velocities of every used body from the bodies, and back.
void loadSolverBodies();
void storeSolverBodies();

// Gauss-Seidel rows run one after another, each reading and changing the
// velocities of its two bodies. Two rows that share no moving body can
// swap places without changing a single bit of the result, so the rows are
// put in order of their depth in that chain of dependencies: neighbours
// are then mostly independent and the processor overlaps them, while each
// body still sees its rows in their original order. A fixed body's
// velocity is only read, so it links no rows.
struct RowBodies {
    int a, b;  // solver body indices
    bool movesA, movesB;
};
// order receives the row indices 0..count-1 in the order to run them.
void orderRows(const RowBodies* rows, int count, int* order);
