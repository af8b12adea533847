#pragma once
// Getting a lost graphics device back: a device that lost its display
// (locked workstation, a mode change, another program taking the screen)
// first reports that it is lost, then that it can be reset; resetting it
// needs every default-pool resource released first and made again after.
// The device itself sits behind these few calls so the sequence can be
// tested without one.

enum class CooperativeLevel {
    Ok,
    Lost,      // not yet resettable: try again later
    NotReset,  // resettable now
    Failed,    // the driver gave up
};

struct RecoverableDevice {
    void* context;
    CooperativeLevel (*testCooperativeLevel)(void* context);
    void (*releaseDefaultPool)(void* context);
    // Lost again while resetting counts as CooperativeLevel::Lost.
    CooperativeLevel (*reset)(void* context);
    bool (*restoreDefaultPool)(void* context);
};

struct DeviceRecovery {
    bool lost = false;
    bool released = false;  // the default-pool resources are gone
    int resets = 0;         // successful resets, for logs and tests
};

enum class FrameReadiness {
    Draw,    // the device works: draw the frame
    Skip,    // still lost: skip drawing, try again next frame
    Failed,  // the device cannot be used again
};

// Presenting reported the device lost.
void markDeviceLost(DeviceRecovery& recovery);
// Called before each frame; resets the device as soon as it can be.
FrameReadiness prepareDeviceFrame(DeviceRecovery& recovery, const RecoverableDevice& device);
