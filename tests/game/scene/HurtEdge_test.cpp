// The hurt edge: a hit on the robot flushes the screen edge on the side it came from (as the camera sees it)
// and fades; a hit from no known place flushes all four; low health pulses the warning.

#include <gtest/gtest.h>

#include "game/GamePlayWorld.h"
#include "game/feedback/HurtEdge.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Image.h"
#include "platform/kits/character/CharacterHit.h"

using gametest::GamePlayWorld;

TEST_F(GamePlayWorld, AHitFlushesTheEdgeOnItsSideAndLowHealthPulses) {
    auto alphaOf = [&](const char* path) { return object(path)->getComponent<engine::ui::Image>()->color.a; };
    play(8);
    tap("/Canvas/MissionPanel/Box/CloseButton");
    step(2);
    auto* edge = object("/Canvas/Hurt")->getComponent<HurtEdge>();
    engine::GameObject* robot = object("/Robot");
    engine::GameObject* zombie = object("/EnemyGroup08/Zombie01");
    const engine::Transform& eye = object("/Robot/RobotCamera")->transform();
    struct Case {
        engine::Vec3 offset;  // from the camera, in its own axes (right, up, forward)
        const char* side;
        const char* edgePath;
    };
    const Case cases[] = {{{-8, 0, 1}, "left", "/Canvas/Hurt/Left"},
                          {{8, 0, 1}, "right", "/Canvas/Hurt/Right"},
                          {{0, 0, 12}, "front", "/Canvas/Hurt/Top"},
                          {{1, 0, -9}, "behind", "/Canvas/Hurt/Bottom"}};
    const char* all[] = {"/Canvas/Hurt/Left", "/Canvas/Hurt/Right", "/Canvas/Hurt/Top", "/Canvas/Hurt/Bottom"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        zombie->transform().setPosition(eye.position() + eye.right() * c.offset.x + eye.forward() * c.offset.z);
        kits::deliverHit(*robot, kits::CharacterHit{5, robot->transform().position(), zombie});
        step();
        EXPECT_EQ(edge->lastSide(), c.side);
        for (const char* p : all) {
            if (p == c.edgePath)
                EXPECT_GT(alphaOf(p), 0.5f) << p;
            else
                EXPECT_EQ(alphaOf(p), 0.0f) << p;
        }
        run(1);
        EXPECT_EQ(alphaOf(c.edgePath), 0.0f);
    }
    // Health lost to something with no place (a flight-kit round): every edge.
    GameManager1::healthval -= 5;
    step();
    EXPECT_EQ(edge->lastSide(), "all");
    for (const char* p : all) EXPECT_GT(alphaOf(p), 0.5f) << p;
    // Low health pulses the warning; above the line it stays clear.
    EXPECT_EQ(alphaOf("/Canvas/Hurt/Low"), 0.0f);
    GameManager1::healthval = 0.2f * GameManager1::totalhealthval;
    step();
    EXPECT_GT(alphaOf("/Canvas/Hurt/Low"), 0.0f);
}
