// The jet's reticle sits on the screen where the jet's rounds are heading, as the camera in use sees it.

#include <gtest/gtest.h>

#include "game/GamePlayWorld.h"
#include "game/scene/GameManager1.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/RectTransform.h"

using gametest::GamePlayWorld;

// Projects a point 150 units ahead of the jet's weapons through the main camera and expects the
// reticle's centre within 1.5 of it on both screen axes, first on the jet's heading as it stands,
// then after a 25 degree turn and one frame.
TEST_F(GamePlayWorld, TheJetsReticleSitsWhereItsRoundsAreHeading) {
    play(7);
    tap("/Canvas/MissionPanel/Box/CloseButton");
    step(2);
    GameManager1::instance->jetTranformation();
    run(3);
    ASSERT_TRUE(shown("/Canvas/JetControls/Reticle"));
    for (float turn : {0.0f, 25.0f}) {
        SCOPED_TRACE(turn);
        object("/Jet")->transform().rotate({0, turn, 0}, true);
        step();
        const engine::Transform& guns = object("/Jet/Weapons")->transform();
        const engine::Vec3 s = engine::Camera::main()->worldToScreenPoint(guns.position() + guns.forward() * 150);
        // Behind the camera, x and y would no longer mark a visible spot to compare with.
        ASSERT_GT(s.z, 0);
        const engine::Vec2 at = object("/Canvas/JetControls/Reticle")->getComponent<engine::RectTransform>()->screenRect().center();
        EXPECT_NEAR(at.x, s.x, 1.5f);
        EXPECT_NEAR(at.y, s.y, 1.5f);
    }
}
