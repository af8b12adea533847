#include "arena/arena_build.h"
#include "physics/mat3.h"
#include "physics/ranmar.h"
#include "physics/world.h"

// Wrestler 0's cubes stack near the mound corner (29, -29), wrestler 1's
// near (-29, 29), each cube turned at random and free to be knocked over.
void addScoreCubes(const int score[2]) {
    for (int w = 0; w < 2; ++w) {
        float side = w == 0 ? 1.0f : -1.0f;
        for (int i = 0; i < score[w]; ++i) {
            Body* cube = createBox(1.2f, -1.2f, 1.2f, 29.0f * side, 6.2f + 2.412f * static_cast<float>(i), -29.0f * side,
                                   w + 2, 0.125f);
            // Stacks never come near the capacity; a full world just ends them.
            if (!cube) return;
            rotateColumnsY(cube->orientation, arenaRandom.next());
            scaleMass(*cube, 3.0f);
        }
    }
}
