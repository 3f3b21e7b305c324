// One call installs the physics, input and audio systems into a world, and removes them again.
#include <gtest/gtest.h>

#include "platform/engine/audio/Audio.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/Asset.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/input/Cursor.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/systems/StandardSystems.h"
#include "platform/engine/world/World.h"

using namespace engine;

namespace {

// Leaves a locked cursor, a queued key and a playing sound behind, then checks that installing the
// systems clears all three, that one tick drives physics and input, and that destroying the
// returned handle stops both.
TEST(StandardSystems, InstallResetsTheSharedStateAndRunsEachSystemInItsStep) {
    World world;
    Cursor::setLockState(CursorLockMode::Locked);
    Input::pushKeyDown(27);
    auto* clip = Assets::create<AudioClip>("old");
    Audio::playOneShot(*clip, 1);

    auto systems = installStandardSystems(world);
    EXPECT_EQ(Cursor::describe(), "free shown");
    EXPECT_EQ(Input::queuedEvents(), 0u);
    EXPECT_EQ(Audio::oneShotCount(), 0u);

    auto* ball = world.createObject("Ball")->addComponent<Rigidbody>();
    Input::pushKeyDown(27);
    // One 0.02 s tick makes exactly one physics step, enough for the ball to start falling, and
    // turns the queued key press into readable key state.
    world.tick(0.02);
    EXPECT_EQ(systems->physics().stepCount(), 1);
    EXPECT_LT(ball->velocity.y, 0.0f);
    EXPECT_TRUE(Input::getKeyDown(27));

    systems.reset();  // out of the world: nothing more happens
    Vec3 v = ball->velocity;
    Input::pushKeyUp(27);
    world.tick(0.02);
    EXPECT_EQ(ball->velocity, v);
    // The key-up was queued but no input system took it in, so the key still reads as held.
    EXPECT_TRUE(Input::getKey(27));
    Assets::clear();
}

}  // namespace
