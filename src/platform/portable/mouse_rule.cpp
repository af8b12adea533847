#include <cstdlib>

#include "platform/events.h"

bool mouseMovedAway(int firstX, int firstY, int x, int y) {
    return std::abs(x - firstX) > mouseMoveThreshold || std::abs(y - firstY) > mouseMoveThreshold;
}
