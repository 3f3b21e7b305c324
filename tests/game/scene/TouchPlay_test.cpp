// Playing with fingers on the real game scene: one finger holds the on-screen stick (the move axis follows it and
// the robot walks) while another taps the fire button; letting go stops the robot.

#include <gtest/gtest.h>

#include <cmath>

#include "game/GamePlayWorld.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/VirtualAxes.h"
#include "platform/engine/input/VirtualButtons.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UIRaycaster.h"
#include "platform/kits/touch/TouchJoystick.h"

using gametest::GamePlayWorld;

namespace {
engine::Vec2 centreOf(engine::GameObject* go) {
    const engine::Rect r = go->getComponent<engine::RectTransform>()->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}
}  // namespace

TEST_F(GamePlayWorld, OneFingerHoldsTheStickWhileAnotherFires) {
    engine::Application::setPlatform(engine::RuntimePlatform::Android);  // the stick is for touch screens
    play(7);
    closeBriefing();
    step(2);
    engine::GameObject* stick = object("/Canvas/RobotControls/Joystick");
    auto* joystick = stick->getComponent<kits::TouchJoystick>();
    ASSERT_NE(joystick, nullptr);
    const engine::Rect area = stick->getComponent<engine::RectTransform>()->screenRect();
    const engine::Vec2 centre = centreOf(stick);
    const engine::Vec2 fire = centreOf(object("/Canvas/RobotControls/FireButton"));
    const engine::Vec3 start = object("/Robot")->transform().position();
    ASSERT_TRUE(stick->activeInHierarchy());
    {
        engine::GameObject* top = engine::ui::UIRaycaster::topmostAt(centre);
        ASSERT_NE(top, nullptr);
        EXPECT_TRUE(top == stick || top->transform().parent() == &stick->transform()) << top->name();
    }

    // Finger 1 down on the stick, then pushed up past its rim: forward at full tilt.
    engine::Input::pushPointerDown(1, centre);
    step();
    EXPECT_EQ(joystick->heldBy(), 1);
    engine::Input::pushPointerMove(1, {centre.x, centre.y + area.height * 0.25f});
    step();
    engine::Vec2 move = engine::VirtualAxes::get(engine::VirtualAxes::kMove);
    EXPECT_NEAR(move.x, 0, 1e-4);
    EXPECT_NEAR(move.y, 0.5f, 1e-3);
    engine::Input::pushPointerMove(1, {centre.x + area.width * 2, centre.y});
    step();
    move = engine::VirtualAxes::get(engine::VirtualAxes::kMove);
    EXPECT_NEAR(move.x, 1, 1e-3);  // clamped to the rim
    EXPECT_NEAR(move.y, 0, 1e-3);
    engine::Input::pushPointerMove(1, {centre.x, centre.y + area.height});
    step();

    // Finger 2 taps fire while finger 1 still holds the stick.
    engine::Input::pushPointerDown(2, fire);
    step();
    EXPECT_TRUE(engine::VirtualButtons::getButton("fire"));
    EXPECT_EQ(joystick->heldBy(), 1);
    EXPECT_NEAR(engine::VirtualAxes::get(engine::VirtualAxes::kMove).y, 1, 1e-3);
    engine::Input::pushPointerUp(2, fire);
    step();
    EXPECT_FALSE(engine::VirtualButtons::getButton("fire"));
    EXPECT_NEAR(engine::VirtualAxes::get(engine::VirtualAxes::kMove).y, 1, 1e-3);  // several frames, no drag

    run(1);
    const engine::Vec3 walked = object("/Robot")->transform().position();
    const float distance = std::hypot(walked.x - start.x, walked.z - start.z);
    EXPECT_GT(distance, 1.0f) << "the robot should walk while the stick is held";

    engine::Input::pushPointerUp(1, {centre.x, centre.y + area.height});
    step();
    EXPECT_EQ(joystick->heldBy(), -1);
    move = engine::VirtualAxes::get(engine::VirtualAxes::kMove);
    EXPECT_EQ(move.x, 0);
    EXPECT_EQ(move.y, 0);
    const engine::Vec3 stopped = object("/Robot")->transform().position();
    run(0.5);
    const engine::Vec3 after = object("/Robot")->transform().position();
    EXPECT_LT(std::hypot(after.x - stopped.x, after.z - stopped.z), 0.3f);
}
