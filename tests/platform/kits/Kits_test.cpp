// The kits' own behaviour through the engine's frame loop: the waypoint mover, the zombie AI with its motor, the
// motor's single death, the tweens, the on-screen button and the rig's joystick, and the flight controller.

#include <gtest/gtest.h>

#include "platform/engine/input/VirtualAxes.h"
#include "platform/engine/input/VirtualButtons.h"
#include "platform/engine/systems/StandardSystems.h"
#include "platform/engine/world/World.h"
#include "platform/kits/character/CharacterAI.h"
#include "platform/kits/character/CharacterHealth.h"
#include "platform/kits/character/CharacterMotor.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/kits/flight/EngineSound.h"
#include "platform/kits/flight/FlightController.h"
#include "platform/kits/touch/ButtonShortcut.h"
#include "platform/kits/touch/TouchButton.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/kits/touch/TouchControlRig.h"
#include "platform/kits/ui/TweenRotation.h"
#include "platform/kits/ui/TweenScale.h"
#include "platform/kits/waypoint/WaypointMover.h"

namespace {

constexpr double kFrame = 1.0 / 50;

class KitWorld : public ::testing::Test {
protected:
    void SetUp() override {
        world.resetToEmptyScene();
        engine::VirtualAxes::clear();
    }
    void TearDown() override { engine::VirtualAxes::clear(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick(kFrame);
    }
    engine::GameObject* at(const char* name, engine::Vec3 p) {
        engine::GameObject* go = world.createObject(name);
        go->transform().setPosition(p);
        return go;
    }

    engine::World world;
    std::unique_ptr<engine::StandardSystems> systems = engine::installStandardSystems(world);
};

bool near(engine::Vec3 a, engine::Vec3 b, float eps = 1e-3f) { return engine::distance(a, b) < eps; }

}  // namespace

TEST_F(KitWorld, TheMoverDrivesItsLoopAndStandsStillWhilePaused) {
    auto* mover = at("Car", {0, 0, 0})->addComponent<kits::WaypointMover>();
    mover->speed = 5;
    mover->waypoints = {at("A", {0, 0, 0}), at("B", {10, 0, 0}), at("C", {10, 0, 10})};
    frames(1);   // first frame: reaches A (it stands on it) and heads for B
    frames(50);  // one second: 5 units toward B
    EXPECT_TRUE(near(mover->transform().position(), {5.1f, 0, 0}, 0.15f)) << mover->transform().position().x;
    mover->pause();
    const engine::Vec3 held = mover->transform().position();
    frames(50);
    EXPECT_TRUE(near(mover->transform().position(), held));
    mover->resume();
    frames(100);  // on past B toward C
    EXPECT_FLOAT_EQ(mover->transform().position().x, 10);
    EXPECT_GT(mover->transform().position().z, 0);
    EXPECT_EQ(mover->current, 2);
    frames(200);  // round the loop: back toward A after C
    EXPECT_LT(mover->transform().position().x, 10);
}

TEST_F(KitWorld, AZombieWalksToThePlayerStrikesAndStopsWhenDead) {
    engine::GameObject* player = at("Player", {0, 0, 0});
    player->setTag("Player");
    engine::GameObject* zombie = at("Zombie", {0, 0, 10});
    auto* motor = zombie->addComponent<kits::CharacterMotor>();
    motor->walkSpeed = 4;
    auto* ai = zombie->addComponent<kits::CharacterAI>();
    ai->noticeRange = 12;
    ai->attackRange = 2;
    ai->attackInterval = 1;
    frames(1);
    EXPECT_FALSE(ai->attacking());
    frames(50);  // 4 units closer
    EXPECT_NEAR(zombie->transform().position().z, 6, 0.2);
    frames(60);
    EXPECT_TRUE(ai->attacking());
    EXPECT_TRUE(kits::CharacterAI::firing());
    const int strikes = ai->strikes();
    EXPECT_GE(strikes, 1);
    frames(50);
    EXPECT_EQ(ai->strikes(), strikes + 1);  // one a second
    motor->die();
    frames(50);
    EXPECT_EQ(ai->strikes(), strikes + 1);
    EXPECT_FALSE(kits::CharacterAI::firing());
    // Out of notice: it does not come.
    engine::GameObject* far = at("Far", {0, 0, 40});
    far->addComponent<kits::CharacterMotor>();
    far->addComponent<kits::CharacterAI>()->noticeRange = 12;
    frames(50);
    EXPECT_FLOAT_EQ(far->transform().position().z, 40);
}

TEST_F(KitWorld, TheMotorDiesOnceAndTellsItsHealthOnce) {
    engine::GameObject* go = at("Dummy", {0, 0, 0});
    auto* health = go->addComponent<kits::CharacterHealth>();
    auto* motor = go->addComponent<kits::CharacterMotor>();
    frames(1);
    EXPECT_EQ(health->motor.get(), motor);
    // The game's hook asks for the level's fail screen; this world has no game controller, so the first death
    // reaches that missing reference. The second death never gets that far.
    EXPECT_THROW(motor->die(), engine::MissingReferenceError);
    EXPECT_FALSE(motor->isAlive());
    EXPECT_NO_THROW(motor->die());
    EXPECT_TRUE(health->dead);
    EXPECT_FLOAT_EQ(health->health, 0);
}

TEST_F(KitWorld, TweensAnimateOnlyWhileEnabled) {
    engine::GameObject* go = at("Badge", {0, 0, 0});
    auto* spin = go->addComponent<kits::TweenRotation>();
    spin->to = {0, 0, 90};
    spin->duration = 1;
    auto* grow = go->addComponent<kits::TweenScale>();
    grow->from = {1, 1, 1};
    grow->to = {2, 2, 2};
    grow->duration = 2;
    grow->style = kits::TweenStyle::PingPong;
    frames(25);  // half a second of real time
    EXPECT_NEAR(go->transform().localEulerAngles().z, 45, 1.5);
    EXPECT_NEAR(go->transform().localScale().x, 1.25, 0.02);
    spin->setEnabled(false);
    grow->setEnabled(false);
    const engine::Vec3 s = go->transform().localScale();
    frames(25);
    EXPECT_NEAR(go->transform().localEulerAngles().z, 45, 1.5);
    EXPECT_TRUE(near(go->transform().localScale(), s));
    grow->setEnabled(true);
    frames(100);  // 2.5 s into the scale tween: on its way back
    EXPECT_NEAR(go->transform().localScale().x, 1.75, 0.05);
}

TEST_F(KitWorld, AnOnScreenButtonHoldsItsNameAndTheRigReadsTheAxesOnlyWhileOn) {
    engine::GameObject* go = at("Rig", {0, 0, 0});
    auto* rig = go->addComponent<kits::TouchControlRig>();
    auto* button = world.createObject("Fire")->addComponent<kits::TouchButton>();
    button->button = "fire";
    button->onPointerDown({});
    frames(1);
    EXPECT_TRUE(rig->getButton("fire"));
    button->gameObject()->setActive(false);  // hidden under the finger: let go
    frames(1);
    EXPECT_FALSE(rig->getButton("fire"));
    engine::VirtualAxes::set("move", {0.5f, 1});
    EXPECT_FLOAT_EQ(rig->joystick().y, 1);
    rig->setEnabled(false);
    EXPECT_FLOAT_EQ(rig->joystick().y, 0);
}

TEST_F(KitWorld, TheJetFliesWithTheStickAndHoversWithout) {
    engine::GameObject* jet = at("Jet", {0, 10, 0});
    auto* fc = jet->addComponent<kits::FlightController>();
    fc->speed = 20;
    fc->floor = 4;
    frames(50);
    EXPECT_TRUE(near(jet->transform().position(), {0, 10, 0}));
    engine::VirtualAxes::set("move", {0, 1});
    frames(50);
    EXPECT_NEAR(jet->transform().position().z, 20, 0.5);
    engine::VirtualAxes::set("move", {0, 0});
    engine::VirtualAxes::set("aim", {0, -1});
    frames(100);
    EXPECT_FLOAT_EQ(jet->transform().position().y, 4);  // never below the floor
}

TEST_F(KitWorld, AShortcutTapsItsControlOnlyWhileItIsShownAndUncovered) {
    engine::Screen::setSize(800, 600);
    engine::GameObject* canvas = world.createObject("Canvas");
    canvas->addComponent<engine::Canvas>();
    // A control and, drawn after it, a panel that can be put over it (as the pause screen covers the HUD).
    auto element = [&](const char* name) {
        engine::GameObject* go = world.createObject(name);
        go->setParent(canvas, false);
        auto* rt = go->addComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->sizeDelta = {100, 100};
        rt->setAnchoredPosition({50, 50});
        go->addComponent<engine::ui::Image>();
        return go;
    };
    engine::GameObject* go = element("Control");
    engine::GameObject* cover = element("Cover");
    cover->setActive(false);
    go->addComponent<kits::ButtonShortcut>()->button = "switch";
    auto* clicks = go->addComponent<engine::ui::Button>();
    int n = 0;
    clicks->onClick.addListener([&] { ++n; });
    auto press = [&] {
        engine::VirtualButtons::setDown("switch");
        frames(3);  // went down in the first, tapped in the next
        engine::VirtualButtons::setUp("switch");
        frames(1);
    };
    press();
    EXPECT_EQ(n, 1);
    cover->setActive(true);
    press();
    EXPECT_EQ(n, 1);
    cover->getComponent<engine::ui::Image>()->raycastTarget = false;  // a finger would go through it
    press();
    EXPECT_EQ(n, 2);
    go->setActive(false);
    press();
    EXPECT_EQ(n, 2);
}

TEST_F(KitWorld, TheJetsEngineLoopsWhileTheJetIsShownAndItsPitchFollowsTheSpeed) {
    engine::GameObject* jet = at("Jet", {0, 10, 0});
    auto* fc = jet->addComponent<kits::FlightController>();
    fc->speed = 18;
    auto* loop = jet->addComponent<engine::AudioSource>();
    loop->loop = true;
    loop->spatial = true;
    loop->clip = engine::Assets::create<engine::AudioClip>("jet");
    loop->play();
    auto* engineSound = jet->addComponent<kits::EngineSound>();
    engineSound->fullSpeed = 18;
    frames(100);
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_NEAR(loop->pitch, engineSound->idlePitch, 0.01);  // hovering
    engine::VirtualAxes::set("move", {0, 1});
    frames(150);
    EXPECT_NEAR(engineSound->speed(), 18, 0.5);
    EXPECT_NEAR(loop->pitch, engineSound->fullPitch, 0.02);
    EXPECT_GT(loop->volume(), engineSound->idleVolume);
    engine::VirtualAxes::set("move", {0, 0});
    frames(25);
    const float easing = loop->pitch;
    EXPECT_LT(easing, engineSound->fullPitch - 0.05f);  // eases back down, not at once
    EXPECT_GT(easing, engineSound->idlePitch + 0.05f);
    jet->setActive(false);  // the robot's turn: the engine stops
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_EQ(engine::Audio::playingCount("jet"), 0);
    jet->setActive(true);  // and the jet's turn again: it starts again
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_EQ(engine::Audio::playingCount("jet"), 1);
}
