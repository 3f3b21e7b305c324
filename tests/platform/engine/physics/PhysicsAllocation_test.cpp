// A physics frame in which nothing is added allocates nothing. Counted with this program's own operator new:
// every test of the layer shares it, but it only counts on a thread that asked, between begin and end.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>

#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/ui/UiTestSupport.h"

namespace {
// The program's global operator new and delete are replaced by versions built on malloc and free,
// which count allocations while a per-thread flag is set. AllocationCount sets the flag and end()
// clears it and returns the number. One test proves that the counter works; the other builds a
// busy physics scene, lets it settle, runs a few frames to get one-time allocations out of the
// way, and then expects fifty more frames to count zero.
constinit thread_local bool t_counting = false;
// Constant initialisation means operator new can read these at any time, even while the program or
// a thread is starting up.
constinit thread_local long t_allocations = 0;

// Failure is reported as null, so the nothrow forms can return the result as it is. An align of 0
// stands for an ordinary request and takes the malloc path.
void* allocate(std::size_t n, std::size_t align = 0) noexcept {
    if (t_counting) ++t_allocations;
    // malloc(0) may return null, which would look like a failure, while operator new must return a
    // real pointer even for size zero.
    if (n == 0) n = 1;
    if (align <= alignof(std::max_align_t)) return std::malloc(n);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 100 bytes
    // at alignment 64 become 163 / 64 * 64 = 128.
    return std::aligned_alloc(align, (n + align - 1) / align * align);
}
void* allocateOrThrow(std::size_t n, std::size_t align = 0) {
    if (void* p = allocate(n, align)) return p;
    throw std::bad_alloc();
}
}  // namespace

// Every form, so that nothing allocated here is freed by the library's own (or a sanitizer's) delete.
void* operator new(std::size_t n) { return allocateOrThrow(n); }
void* operator new[](std::size_t n) { return allocateOrThrow(n); }
void* operator new(std::size_t n, std::align_val_t a) { return allocateOrThrow(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocateOrThrow(n, static_cast<std::size_t>(a)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocate(n, static_cast<std::size_t>(a));
}
// Memory from malloc and from aligned_alloc is both released with free, so every form of delete
// has the same body and ignores size and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using namespace engine;

struct AllocationCount {
    AllocationCount() {
        t_allocations = 0;
        t_counting = true;
    }
    // Counting goes on until this is called, as there is no destructor to stop it. Calling it
    // inside the expectation stops the count before the comparison is made.
    long end() {
        t_counting = false;
        return t_allocations;
    }
};

class PhysicsAllocationTest : public uitest::UiWorld {};

TEST_F(PhysicsAllocationTest, TheCounterSeesAllocations) {
    AllocationCount count;
    auto* p = new int(3);
    delete p;
    // The delete is not counted. Without this check, a zero in the next test could simply mean
    // that the counter is not in use.
    EXPECT_EQ(count.end(), 1);
}

TEST_F(PhysicsAllocationTest, AFrameThatAddsNothingAllocatesNothing) {
    // Resting and falling bodies, triggers with bodies staying inside, a compound body, queries.
    auto* ground = world.createObject("Ground");
    ground->transform().setLocalScale({100, 1, 100});
    ground->addComponent<BoxCollider>();
    for (int i = 0; i < 100; ++i) {
        // A grid of ten by ten with a spacing of 4, from -20 to 16: i = 37 gives x = 8 and z = -8.
        // Balls sit 2 further along x, midway between walls, and start at heights 3 to 9 so that
        // they land at different times.
        float x = static_cast<float>(i % 10) * 4 - 20, z = static_cast<float>(i / 10) * 4 - 20;
        auto* wall = world.createObject("Wall");
        wall->transform().setPosition({x, 1, z});
        wall->addComponent<BoxCollider>();
        auto* ball = world.createObject("Ball");
        ball->transform().setPosition({x + 2, 3 + static_cast<float>(i % 7), z});
        ball->addComponent<Rigidbody>();
        ball->addComponent<SphereCollider>();
    }
    auto* zone = world.createObject("Zone");
    zone->transform().setPosition({30, 0, 30});
    zone->addComponent<BoxCollider>()->isTrigger = true;
    zone->addComponent<probes::PhysicsProbe>();
    auto* cart = world.createObject("Cart");
    cart->transform().setPosition({30, 0, 30});
    auto* rb = cart->addComponent<Rigidbody>();
    rb->isKinematic = true;
    for (int k = 0; k < 2; ++k) {
        auto* part = world.createObject("Part");
        part->setParent(cart, false);
        part->addComponent<CapsuleCollider>();
    }
    tick(200);  // all landed
    // One contact for each of the 100 balls on the ground, and one for each of the cart's two
    // parts inside the zone.
    ASSERT_EQ(systems->physics().contactCount(), 102u);

    auto frame = [&](int f) {
        // The height cycles through 0 to 0.04, so the cart has really moved in each frame.
        cart->transform().setPosition({30, 0.01f * static_cast<float>(f % 5), 30});  // moves, stays inside
        tick();
        RaycastHit hit;
        Physics::raycast({0, 10, 0}, {0, -1, 0}, hit);
        // This ray runs between the grid rows at z = -20 and z = -16, so it crosses the scene
        // without meeting a wall or ball.
        Physics::raycast({-50, 1, -18}, {1, 0, 0});
    };
    // The first handle ever made to a collider (a ray's first hit on it) makes its weak block, once.
    for (int f = 0; f < 5; ++f) frame(f);

    AllocationCount count;
    for (int f = 0; f < 50; ++f) frame(f);
    EXPECT_EQ(count.end(), 0);
    // The same contacts are still there, so the counted frames were not cheap merely because the
    // scene had emptied.
    EXPECT_EQ(systems->physics().contactCount(), 102u);
}

}  // namespace
