#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/device_recovery.h"

namespace {

// A device that answers from a script and records what was done to it.
struct FakeDevice {
    std::vector<CooperativeLevel> levels;  // one per testCooperativeLevel call
    std::vector<CooperativeLevel> resets;  // one per reset call
    bool restoreWorks = true;
    size_t nextLevel = 0, nextReset = 0;
    std::string calls;  // t(est), r(elease), R(eset), s(restore)
    bool alive = true;  // the default-pool resources exist

    RecoverableDevice seam() {
        return RecoverableDevice{
            this,
            [](void* c) {
                auto* d = static_cast<FakeDevice*>(c);
                d->calls += 't';
                return d->levels.at(d->nextLevel++);
            },
            [](void* c) {
                auto* d = static_cast<FakeDevice*>(c);
                d->calls += 'r';
                d->alive = false;
            },
            [](void* c) {
                auto* d = static_cast<FakeDevice*>(c);
                d->calls += 'R';
                // The real Reset refuses while default-pool resources live.
                if (d->alive) return CooperativeLevel::Failed;
                return d->resets.at(d->nextReset++);
            },
            [](void* c) {
                auto* d = static_cast<FakeDevice*>(c);
                d->calls += 's';
                d->alive = d->restoreWorks;
                return d->restoreWorks;
            },
        };
    }
};

using L = CooperativeLevel;
using F = FrameReadiness;

}  // namespace

TEST(DeviceRecovery, AWorkingDeviceIsNeverAsked) {
    FakeDevice device;
    DeviceRecovery recovery;
    RecoverableDevice seam = device.seam();
    EXPECT_EQ(prepareDeviceFrame(recovery, seam), F::Draw);
    EXPECT_EQ(device.calls, "");
}

TEST(DeviceRecovery, LostThenNotResetIsResetOnce) {
    struct Case {
        const char* name;
        std::vector<L> levels, resets;
        bool restoreWorks;
        std::vector<F> frames;
        const char* calls;
        int resetsDone;
        bool lostAfter;
    };
    const Case cases[] = {
        // Locked workstation: lost for two frames, then resettable.
        {"lost, lost, not reset", {L::Lost, L::Lost, L::NotReset}, {L::Ok}, true,
         {F::Skip, F::Skip, F::Draw, F::Draw}, "tttrRs", 1, false},
        // Lost again while resetting: skip, reset again later without a
        // second release.
        {"lost during the reset", {L::NotReset, L::NotReset}, {L::Lost, L::Ok}, true,
         {F::Skip, F::Draw}, "trRtRs", 1, false},
        // Someone else reset it: nothing was released, nothing to restore.
        {"back by itself", {L::Lost, L::Ok}, {}, true, {F::Skip, F::Draw}, "tt", 0, false},
        // Back after a failed reset attempt: what was released is made again.
        {"back after releasing", {L::NotReset, L::Ok}, {L::Lost}, true, {F::Skip, F::Draw}, "trRts", 0, false},
        {"driver gives up", {L::Lost, L::Failed}, {}, true, {F::Skip, F::Failed}, "tt", 0, true},
        {"reset fails", {L::NotReset}, {L::Failed}, true, {F::Failed}, "trR", 0, true},
        {"resources cannot be made again", {L::NotReset}, {L::Ok}, false, {F::Failed}, "trRs", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDevice device;
        device.levels = c.levels;
        device.resets = c.resets;
        device.restoreWorks = c.restoreWorks;
        RecoverableDevice seam = device.seam();
        DeviceRecovery recovery;
        markDeviceLost(recovery);
        for (size_t i = 0; i < c.frames.size(); ++i) EXPECT_EQ(prepareDeviceFrame(recovery, seam), c.frames[i]) << i;
        EXPECT_EQ(device.calls, c.calls);
        EXPECT_EQ(recovery.resets, c.resetsDone);
        EXPECT_EQ(recovery.lost, c.lostAfter);
    }
}
