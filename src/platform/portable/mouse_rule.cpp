/*
 * Takes the first reported position as the reference and signals leaving once either axis is more
 * than mouseMoveThreshold away from it.
 */
#include <cstdlib>

#include "platform/events.h"

bool mouseMovedAway(int firstX, int firstY, int x, int y) {
    return std::abs(x - firstX) > mouseMoveThreshold || std::abs(y - firstY) > mouseMoveThreshold;
}

bool mouseLeft(MouseWatch& watch, int x, int y) {
    if (!watch.haveFirst) {
        watch = MouseWatch{true, x, y};
        return false;
    }
    return mouseMovedAway(watch.firstX, watch.firstY, x, y);
}
