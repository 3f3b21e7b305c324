// The touch-controls kit's rig and cursor service, and the character kit's cursor lock with and without a game's
// gate, through the engine's input step.

#include <gtest/gtest.h>

#include "platform/engine/input/Cursor.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/VirtualButtons.h"
#include "platform/engine/systems/StandardSystems.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/world/World.h"
#include "platform/kits/character/MouseLock.h"
#include "platform/kits/touch/TouchControlRig.h"
#include "platform/kits/touch/TouchCursor.h"

namespace {

// At namespace scope so that the gate lambda can read it without a capture, and a test can open or
// close the gate between frames.
bool g_gateOpen = false;

// The gate and lockingAllowed are static and outlive a test, so SetUp puts them in a known state
// and TearDown restores the gate found before. The tick in SetUp lets the new lock component run
// once before any input arrives.
class CursorKits : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = kits::MouseLock::lockGate;
        kits::MouseLock::lockGate = nullptr;
        kits::TouchCursor::lockingAllowed = true;
        lock = world.createObject("Lock")->addComponent<kits::MouseLock>();
        world.tick(kFrame);
    }
    void TearDown() override {
        kits::MouseLock::lockGate = saved_;
        kits::TouchCursor::lockingAllowed = true;
    }
    // Press and release go into separate frames, so the lock sees the button go down in one whole
    // frame before it comes up.
    void click() {
        engine::Input::pushMouseButtonDown(0);
        world.tick(kFrame);
        engine::Input::pushMouseButtonUp(0);
        world.tick(kFrame);
    }
    void escape() {
        engine::Input::pushKeyDown(27);
        world.tick(kFrame);
        engine::Input::pushKeyUp(27);
        world.tick(kFrame);
    }

    static constexpr double kFrame = 1.0 / 60.0;
    engine::World world;
    std::unique_ptr<engine::StandardSystems> systems = engine::installStandardSystems(world);
    kits::MouseLock* lock = nullptr;
    kits::MouseLock::Gate saved_ = nullptr;
};

}  // namespace

TEST_F(CursorKits, AClickLocksAndEscapeFrees) {
    EXPECT_EQ(engine::Cursor::describe(), "free shown");
    click();
    EXPECT_EQ(engine::Cursor::describe(), "locked hidden");
    world.tick(kFrame);
    EXPECT_EQ(engine::Cursor::describe(), "locked hidden");  // stays locked without further clicks
    escape();
    EXPECT_EQ(engine::Cursor::describe(), "free shown");
    EXPECT_FALSE(lock->isLocked());
}

// A click while the gate is closed (on the briefing's Start) is not kept for later: once the gate opens the
// cursor stays free until the next click, which locks it. Closing the gate gives the lock up.
TEST_F(CursorKits, AClosedGateKeepsTheCursorFreeAndForgetsTheClick) {
    g_gateOpen = false;
    kits::MouseLock::lockGate = [] { return g_gateOpen; };
    world.tick(kFrame);
    click();
    EXPECT_EQ(engine::Cursor::describe(), "free shown");
    EXPECT_FALSE(lock->isLocked());
    // The gate opening in the frame of the press (the press's own button opens it) does not count it either.
    engine::Input::pushMouseButtonDown(0);
    g_gateOpen = true;
    world.tick(kFrame);
    engine::Input::pushMouseButtonUp(0);
    world.tick(kFrame);
    EXPECT_EQ(engine::Cursor::describe(), "free shown");
    click();
    EXPECT_EQ(engine::Cursor::describe(), "locked hidden");
    g_gateOpen = false;
    world.tick(kFrame);
    EXPECT_EQ(engine::Cursor::describe(), "free shown");
    // Open again, the cursor stays free until a click.
    g_gateOpen = true;
    world.tick(kFrame);
    EXPECT_EQ(engine::Cursor::describe(), "free shown");
}

// While time stands still (the pause screen) a click, on Resume say, does not lock the cursor for afterwards.
TEST_F(CursorKits, AClickWhileTimeStandsStillIsNotKeptForAfterwards) {
    engine::Time::setTimeScale(0);
    world.tick(kFrame);
    click();
    engine::Time::setTimeScale(1);
    world.tick(kFrame);
    EXPECT_EQ(engine::Cursor::describe(), "free shown");
    click();
    EXPECT_EQ(engine::Cursor::describe(), "locked hidden");
}

// The switch holds for both routes: a click through the lock component, and direct calls to the
// cursor service asking for a locked, hidden cursor.
TEST_F(CursorKits, WithoutLockingAllowedTheCursorStaysFreeAndShown) {
    kits::TouchCursor::lockingAllowed = false;
    click();
    EXPECT_EQ(engine::Cursor::describe(), "free shown");
    kits::TouchCursor::setLockState(engine::CursorLockMode::Locked);
    kits::TouchCursor::setVisible(false);
    EXPECT_EQ(engine::Cursor::describe(), "free shown");
}

TEST_F(CursorKits, ASwitchedOffRigHearsNoButton) {
    auto* rig = world.createObject("Rig")->addComponent<kits::TouchControlRig>();
    world.tick(kFrame);
    engine::VirtualButtons::setDown("space");
    world.tick(kFrame);
    EXPECT_TRUE(rig->getButtonDown("space"));
    EXPECT_TRUE(rig->getButton("space"));
    rig->setEnabled(false);
    EXPECT_FALSE(rig->getButton("space"));
    // The release happens while the rig is off. No tick runs between the two getButtonUp calls, so
    // the second still falls in the frame of the release: switching the rig off masks the answer
    // but does not use up the event.
    engine::VirtualButtons::setUp("space");
    world.tick(kFrame);
    EXPECT_FALSE(rig->getButtonUp("space"));
    rig->setEnabled(true);
    EXPECT_TRUE(rig->getButtonUp("space"));
}
