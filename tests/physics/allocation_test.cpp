// The world step takes no memory except when a body shatters.
#include <atomic>
#include <cstdlib>
#include <new>

#include "physics_fixture.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// GCC takes the new above for the library's and warns that free does not
// match it, where these deletes are inlined; they do match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using AllocationTest = PhysicsTest;

TEST_F(AllocationTest, StepsWithoutFractureAllocateNothing) {
    Body* floor = createBox(20, -1, 20, 0, -1, 0, 0, 1);
    makeFixed(*floor);
    Body* a = createBox(1, -1, 1, 0, 1.5f, 0, 0, 1);
    Body* b = createBox(0.5f, -1, 0.5f, 0.3f, 3.5f, 0, 0, 1);
    for (int i = 0; i < 10; ++i) createBox(0.5f, -0.5f, 0.5f, 3.0f + 0.2f * i, 0.6f + 1.1f * i, 0, 0, 1);
    Joint& j = world.joints[world.jointCount++];
    j = Joint{};
    j.body0 = a;
    j.body1 = b;
    j.anchor0 = Vec3{0, 1, 0};
    j.anchor1 = Vec3{0, -1, 0};
    j.axis0 = j.axis1 = Vec3{0, 1, 0};
    j.twist0 = j.twist1 = Vec3{1, 0, 0};
    j.swingLimit = 0.2f;
    j.twistLimit = 0.1f;
    buildJointLinks();
    long before = allocations.load();
    for (int step = 0; step < 300; ++step) stepWorld(physicsStep);
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_GT(world.contactCount, 0);
}
