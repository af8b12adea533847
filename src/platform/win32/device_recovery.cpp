/*
 * Brings a lost device back, over as many frames as that takes. Once it is marked lost, each frame
 * tests it and, when it can be reset, releases the default pool, resets and restores. The lost and
 * released flags carry the progress from one frame to the next.
 */
#include "platform/win32/device_recovery.h"

void markDeviceLost(DeviceRecovery& recovery) { recovery.lost = true; }

FrameReadiness prepareDeviceFrame(DeviceRecovery& recovery, const RecoverableDevice& device) {
    if (!recovery.lost) return FrameReadiness::Draw;
    switch (device.testCooperativeLevel(device.context)) {
    case CooperativeLevel::Lost: return FrameReadiness::Skip;
    case CooperativeLevel::Failed: return FrameReadiness::Failed;
    case CooperativeLevel::Ok:
        // Back without a reset (another caller reset it): only what was
        // released needs making again.
        if (recovery.released) {
            if (!device.restoreDefaultPool(device.context)) return FrameReadiness::Failed;
            recovery.released = false;
        }
        recovery.lost = false;
        return FrameReadiness::Draw;
    case CooperativeLevel::NotReset: break;
    }
    // Reset refuses while any default-pool resource is alive.
    if (!recovery.released) {
        device.releaseDefaultPool(device.context);
        // Remembered across frames, so a reset that has to be retried does not release the pool
        // twice.
        recovery.released = true;
    }
    switch (device.reset(device.context)) {
    case CooperativeLevel::Ok: break;
    case CooperativeLevel::Lost:
    // Both flags stay set, so the next frame begins again at the cooperative-level test.
    case CooperativeLevel::NotReset: return FrameReadiness::Skip;
    case CooperativeLevel::Failed: return FrameReadiness::Failed;
    }
    if (!device.restoreDefaultPool(device.context)) return FrameReadiness::Failed;
    recovery.released = false;
    recovery.lost = false;
    ++recovery.resets;
    return FrameReadiness::Draw;
}
