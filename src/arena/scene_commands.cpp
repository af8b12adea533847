#include "arena/scene_commands.h"

#include <cmath>

#include "arena/script_builtins.h"
#include "physics/clip.h"
#include "physics/fracture.h"
#include "physics/mat3.h"

Body* currentBox = nullptr;

const char* const tooManyBoxesMessage = "too many boxes: no room left for the wrestlers";
const char* const badBoxSizeMessage = "box size must be finite and above zero";
const char* const badBoxPositionMessage = "box position must be finite";
const char* const boxTooLargeMessage = "box too large for the physics";
const char* const boxTooSmallMessage = "box too small for the physics";
const char* const boxTooFarMessage = "box position too far from the origin";
const char* const badTurnMessage = "turnto direction must be finite";
const char* const badCutMessage = "cutplane normal and offset must be finite";
const char* const looseBoxTooLargeMessage = "loose box too large to lie still: fix it, or no face above 680";

namespace {

bool tooLargeToLieStill(const Body& box) { return !box.fixed && largestFaceArea(box) > largestRestingFaceArea(); }

}  // namespace

// A cut may leave a face larger than any the box had.
void finishCurrentBox() {
    if (!currentBox) return;
    refinishBox(*currentBox);
    if (tooLargeToLieStill(*currentBox)) scriptCompiler.raise(looseBoxTooLargeMessage);
    currentBox = nullptr;
}

namespace {

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool within(Vec3 v, float limit) {
    return std::fabs(v.x) <= limit && std::fabs(v.y) <= limit && std::fabs(v.z) <= limit;
}

// Truncated toward zero, then clamped; NaN counts as 0.
int materialIndex(float x) {
    double t = std::trunc(static_cast<double>(x));
    if (!(t > 0.0)) return 0;
    return t > 31.0 ? 31 : static_cast<int>(t);
}

// The size holds half-extents and the box spans position ± size, so a
// negative extent means the same span; taking it as given would build
// the box inside out, with a negative mass.
void addboxCommand(Vec3* v) {
    finishCurrentBox();
    Vec3 size{std::fabs(v[1].x), std::fabs(v[1].y), std::fabs(v[1].z)};
    Vec3 position = v[2];
    if (!finite(size) || !(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f)) {
        scriptCompiler.raise(badBoxSizeMessage);
        return;
    }
    if (!finite(position)) {
        scriptCompiler.raise(badBoxPositionMessage);
        return;
    }
    if (!within(size, maxBoxCoordinate) ||
        static_cast<double>(size.x) * size.y * size.z * 48.0 > static_cast<double>(maxSolvableVolume6)) {
        scriptCompiler.raise(boxTooLargeMessage);
        return;
    }
    if (!within(position, maxBoxCoordinate)) {
        scriptCompiler.raise(boxTooFarMessage);
        return;
    }
    if (world.bodyCount >= maxArenaBodies) {
        scriptCompiler.raise(tooManyBoxesMessage);
        return;
    }
    Body* box = createBox(size.x, -size.y, size.z, position.x, position.y, position.z, materialIndex(v[3].x), 0.0625f);
    if (!box) {
        scriptCompiler.raise(tooManyBoxesMessage);
        return;
    }
    currentBox = box;
    // Extents so small that the volume rounds to zero leave no mass to use.
    if (!(box->volume6 > 0.0f) || !std::isfinite(box->volume6)) {
        scriptCompiler.raise(badBoxSizeMessage);
        return;
    }
    if (box->volume6 < minSolvableVolume6) {
        scriptCompiler.raise(boxTooSmallMessage);
        return;
    }
    if (std::trunc(static_cast<double>(v[4].x)) != 0.0) makeFixed(*box);
    if (tooLargeToLieStill(*box)) scriptCompiler.raise(looseBoxTooLargeMessage);
}

void cutplaneCommand(Vec3* v) {
    if (!currentBox) return;
    if (!finite(v[1]) || !std::isfinite(v[2].x)) {
        scriptCompiler.raise(badCutMessage);
        return;
    }
    // A cut costs what the clipper does, which grows with every face the
    // box has gained; a clip step takes about as long as a unit of reading.
    long long before = clipWork;
    cutBody(*currentBox, v[1], v[2].x);
    scriptCompiler.spend(clipWork - before);
}

// Turns about the box's own y axis toward the direction, then tilts about
// its own x axis; a second turnto adds to the first.
void turntoCommand(Vec3* v) {
    if (!currentBox) return;
    if (!finite(v[1])) {
        scriptCompiler.raise(badTurnMessage);
        return;
    }
    double x = v[1].x, y = v[1].y, z = v[1].z;
    rotateRowsY(currentBox->orientation, static_cast<float>(std::atan2(x, z)));
    rotateRowsX(currentBox->orientation, static_cast<float>(std::atan2(y, std::sqrt(x * x + z * z))));
}

void breakabilityCommand(Vec3* v) {
    if (!currentBox) return;
    currentBox->breakImpulse = v[1].x > 10.0f ? v[1].x : 10.0f;
}

// Wrestlers are placed by the bout set-up; the command is read and ignored.
void manCommand(Vec3*) {}

}  // namespace

const BuiltinEntry sceneCommands[sceneCommandCount] = {
    {"addbox", 4, addboxCommand}, {"cutplane", 2, cutplaneCommand}, {"random", 1, randomBuiltin},
    {"turnto", 1, turntoCommand}, {"man", 3, manCommand},           {"breakability", 1, breakabilityCommand},
};
