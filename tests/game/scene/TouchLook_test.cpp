// Looking with a finger on the real game scene, as on a phone: a drag on the free part of the screen turns the
// robot and pitches the view by the mouse's rules (the stored sensitivity and inverted look), while other
// fingers hold the stick and the fire button; and a touch player who looks, walks and fires kills a zombie on
// level 1.

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <limits>
#include <utility>

#include "game/GamePlayWorld.h"
#include "game/aim/ScopeZoom.h"
#include "game/aim/ShoulderCamera.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/VirtualAxes.h"
#include "platform/engine/input/VirtualButtons.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UIRaycaster.h"
#include "platform/kits/character/CharacterHealth.h"
#include "platform/kits/touch/TouchJoystick.h"
#include "platform/kits/touch/TouchLook.h"

using engine::Input;
using gametest::GamePlayWorld;

namespace {

constexpr float kPi = 3.14159265f;

engine::Vec2 centreOf(engine::GameObject* go) { return go->getComponent<engine::RectTransform>()->screenRect().center(); }

// The robot's heading in degrees about the vertical.
float headingOf(engine::GameObject* go) {
    const engine::Vec3 f = go->transform().forward();
    return std::atan2(f.x, f.z) * 180.0f / kPi;
}

float turned(float from, float to) {
    float d = to - from;
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return d;
}

class TouchLookPlay : public GamePlayWorld {
protected:
    void SetUp() override {
        GamePlayWorld::SetUp();
        engine::Application::setPlatform(engine::RuntimePlatform::Android);  // TearDown puts the desktop back
    }
    void startLevel(int level) {
        play(level);
        closeBriefing();
        step(2);
        ASSERT_TRUE(active("/Canvas/RobotControls/LookPad"));
    }
    // A free spot of the screen: the look pad is what a finger there touches.
    engine::Vec2 freeSpot() const {
        const engine::Vec2 spot{engine::Screen::width() * 0.6f, engine::Screen::height() * 0.55f};
        EXPECT_EQ(engine::ui::UIRaycaster::topmostAt(spot), object("/Canvas/RobotControls/LookPad"));
        return spot;
    }
    ShoulderCamera& camera() const { return *object("/Robot/RobotCamera")->getComponent<ShoulderCamera>(); }
    // Degrees the view turns for one canvas unit of finger travel at the default sensitivity.
    float degreesPerUnit() const {
        auto* pad = object("/Canvas/RobotControls/LookPad")->getComponent<kits::TouchLook>();
        auto* rt = pad->getComponent<engine::RectTransform>();
        const float unitsPerPixel = rt->rect().height / rt->screenRect().height;
        const float zoom = object("/Robot/RobotCamera")->getComponent<ScopeZoom>()->ratio();
        return pad->countsPerUnit * camera().degreesPerCount * zoom * unitsPerPixel;
    }
};

}  // namespace

// Each finger its own control: the stick held, fire held, and a third finger's drag on the free screen turns
// the robot and pitches the camera, by the stored look settings; lifting it stops the look.
TEST_F(TouchLookPlay, AFingerDraggedOnTheFreeScreenTurnsAndPitchesTheViewByTheLookSettings) {
    struct Case {
        int sensitivity;  // -1: absent
        int invert;
        float scale;      // the turn against the default
        float pitchSign;  // the pitch's direction for a drag up the screen
    };
    for (Case c : {Case{-1, 0, 1, 1}, Case{200, 0, 2, 1}, Case{50, 1, 0.5f, -1}}) {
        SCOPED_TRACE(c.sensitivity);
        if (c.sensitivity < 0)
            engine::Prefs::deleteKey("Aim.Sensitivity");
        else
            engine::Prefs::setInt("Aim.Sensitivity", c.sensitivity);
        engine::Prefs::setInt("Aim.InvertY", c.invert);
        startLevel(7);  // a level with the stick (levels 1 to 5 are played standing)
        engine::GameObject* robot = object("/Robot");
        const engine::Vec2 stick = centreOf(object("/Canvas/RobotControls/Joystick"));
        const engine::Vec2 fire = centreOf(object("/Canvas/RobotControls/FireButton"));
        const engine::Vec2 look = freeSpot();

        Input::pushPointerDown(1, stick);
        Input::pushPointerDown(3, fire);
        Input::pushPointerDown(2, look);
        step();
        const float heading = headingOf(robot);
        const float pitch = camera().pitch();
        // 60 pixels right and 20 up in one frame, then 30 more right in the next.
        Input::pushPointerMove(2, look + engine::Vec2{60, 20});
        step();
        Input::pushPointerMove(2, look + engine::Vec2{90, 20});
        step();
        const float perUnit = degreesPerUnit();
        EXPECT_NEAR(turned(heading, headingOf(robot)), 90 * perUnit * c.scale, 0.02f);
        EXPECT_NEAR(camera().pitch() - pitch, 20 * perUnit * c.scale * c.pitchSign, 0.02f);
        EXPECT_GT(std::fabs(turned(heading, headingOf(robot))), 1.0f);  // a turn one sees
        // The other fingers keep their controls meanwhile.
        EXPECT_EQ(object("/Canvas/RobotControls/Joystick")->getComponent<kits::TouchJoystick>()->heldBy(), 1);
        EXPECT_TRUE(engine::VirtualButtons::getButton("fire"));

        // A finger resting on the pad looks no further; lifted, neither.
        const float still = headingOf(robot);
        step(3);
        Input::pushPointerUp(2, look + engine::Vec2{90, 20});
        step(2);
        EXPECT_NEAR(turned(still, headingOf(robot)), 0, 1e-4);
        Input::pushPointerUp(1, stick);
        Input::pushPointerUp(3, fire);
        step(2);
    }
    engine::Prefs::deleteKey("Aim.InvertY");
    engine::Prefs::deleteKey("Aim.Sensitivity");
}

// The same finger travel turns the view as far at any frame rate.
TEST_F(TouchLookPlay, TheSameDragTurnsAlikeAtAnyFrameRate) {
    float first = std::numeric_limits<float>::quiet_NaN();
    for (double dt : {1.0 / 30, 1.0 / 60, 1.0 / 144}) {
        SCOPED_TRACE(dt);
        startLevel(1);
        engine::GameObject* robot = object("/Robot");
        const engine::Vec2 look = freeSpot();
        Input::pushPointerDown(2, look);
        step(1, dt);
        const float heading = headingOf(robot);
        for (int i = 1; i <= 4; ++i) {
            Input::pushPointerMove(2, look + engine::Vec2{25.0f * i, 0});
            step(1, dt);
        }
        const float t = turned(heading, headingOf(robot));
        if (std::isnan(first)) first = t;
        EXPECT_NEAR(t, first, 0.01f);
        EXPECT_GT(t, 1.0f);
        Input::pushPointerUp(2, look);
        step(1, dt);
    }
}

// A touch player on level 1 (played standing: no stick there): one finger on the free screen brings the
// zombie into the crosshair and keeps it there while another taps fire, until one falls. Nothing but touches
// drives the robot.
TEST_F(TouchLookPlay, ATouchPlayerLooksWalksAndFiresToKillAZombieOnLevel1) {
    startLevel(1);
    engine::Camera* cam = object("/Robot/RobotCamera")->getComponent<engine::Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_FALSE(active("/Canvas/RobotControls/Joystick"));
    const engine::Vec2 fire = centreOf(object("/Canvas/RobotControls/FireButton"));
    const engine::Vec2 middle{engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f};
    engine::Vec2 finger = freeSpot();
    Input::pushPointerDown(2, finger);
    step();
    const float heading = headingOf(object("/Robot"));
    const float pitch = camera().pitch();
    bool fireDown = false;
    int frames = 0;
    for (; frames < 60 * 90 && MissionHandler::robotCount == 0; ++frames) {
        // The zombie a player would aim at: the nearest standing in plain sight (else the nearest standing),
        // and where the middle of its body is on the screen.
        engine::GameObject* target = nullptr;
        engine::Vec3 lo, hi;
        std::pair<bool, float> best{true, std::numeric_limits<float>::max()};
        const engine::Vec3 eye = cam->transform().position();
        for (engine::GameObject* z : world.findAllWithTag("Enemy")) {
            auto* h = z->getComponent<kits::CharacterHealth>();
            auto* body = z->getComponent<engine::Collider>();
            if (!h || !body || h->dead || h->health <= 0) continue;
            engine::Vec3 zlo, zhi;
            body->bounds(zlo, zhi);
            const engine::Vec3 to = (zlo + zhi) * 0.5f - eye;
            const float d = to.length();
            bool clear = false;
            for (const auto& hit : engine::Physics::raycastAll(eye, to * (1.0f / d), d + 1, false)) {
                engine::GameObject* go = hit.gameObject();
                if (!go || go->root() == object("/Robot")) continue;
                clear = go->root() == z->root();
                break;
            }
            if (std::make_pair(!clear, d) < best) best = {!clear, d}, target = z, lo = zlo, hi = zhi;
        }
        if (!target) {
            step();
            continue;
        }
        const engine::Vec3 mid = (lo + hi) * 0.5f;
        const engine::Vec3 s = cam->worldToScreenPoint(mid);
        const float size = std::fabs(cam->worldToScreenPoint({mid.x, hi.y, mid.z}).y - cam->worldToScreenPoint({mid.x, lo.y, mid.z}).y);
        // Behind the camera: turn right until it comes round.
        const engine::Vec2 off = s.z > 0 ? engine::Vec2{s.x - middle.x, s.y - middle.y} : engine::Vec2{200, 0};
        // Drag a share of the way (a finger that overshoots would swing past), kept on the screen.
        engine::Vec2 next = finger + off * 0.4f;
        if (next.x < 200 || next.x > engine::Screen::width() - 200 || next.y < 200 || next.y > engine::Screen::height() - 100) {
            Input::pushPointerUp(2, finger);
            finger = freeSpot();
            Input::pushPointerDown(2, finger);
            next = finger;
        }
        Input::pushPointerMove(2, next);
        finger = next;
        // Fire when the crosshair is on its body: a tap, one finger down, the next frame up.
        const bool onTarget = s.z > 0 && !best.first && std::fabs(off.x) < std::max(1.5f, size * 0.2f) &&
                              std::fabs(off.y) < std::max(2.0f, size * 0.3f);
        if (fireDown) {
            Input::pushPointerUp(3, fire);
            fireDown = false;
        } else if (onTarget) {
            Input::pushPointerDown(3, fire);
            fireDown = true;
        }
        step();
    }
    EXPECT_GE(MissionHandler::robotCount, 1) << "no zombie fell in " << frames << " frames";
    // The zombie stood off the crosshair (below and to the side): the finger brought the view onto it.
    EXPECT_GT(std::fabs(turned(heading, headingOf(object("/Robot")))), 1.0f);
    EXPECT_LT(camera().pitch() - pitch, -3.0f);
    Input::pushPointerUp(2, finger);
    step();
}
