// The small interaction scripts, in the hangar's showroom and on the game scene's zombies.

#include <gtest/gtest.h>

#include "game/GamePlayWorld.h"
#include "game/combat/ObjectRotaion.h"
#include "game/combat/PlayAnimMecanim.h"
#include "game/combat/Rotate.h"
#include "game/combat/skyboxes.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/random/Random.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/kits/character/AnimationPlayer.h"
#include "platform/kits/character/CharacterAI.h"
#include "platform/kits/character/CharacterHealth.h"
#include "platform/kits/character/FullBodyIK.h"

using gametest::GamePlayWorld;

namespace {

// "#rrggbb" as the scene files write colours.
engine::Color hex(const char* h) {
    // Component i is the two hex digits starting at offset 1 + 2 * i, just past the '#'. For
    // "#ff6040", byte(1) reads "60", which is 96, and gives 96 / 255 = 0.376.
    auto byte = [&](int i) { return static_cast<float>(std::stoi(std::string(h + 1 + 2 * i, 2), nullptr, 16)) / 255.0f; };
    return {byte(0), byte(1), byte(2), 1};
}
// The tolerance is finer than one step of an 8-bit channel (1 / 255 is about 0.0039), so
// neighbouring colours still differ. Alpha is not compared.
bool sameColour(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
}

class Showroom : public GamePlayWorld {
protected:
    // The base fixture is set up first, then the hangar replaces its scene. If loading fails, the
    // fatal assertion in SetUp keeps the test body from running on missing objects. The single
    // step lets the new scene run its first frame.
    void SetUp() override {
        GamePlayWorld::SetUp();
        ASSERT_TRUE(world.loadNow(world.buildList().indexOf("Hangar"))) << world.lastLoadError();
        step();
    }
    // Looked up again on every call, so a check after a tap sees the material the renderer holds
    // at that moment.
    engine::Material* bodyMaterial() const {
        return object("/Showroom/Robot/Body")->getComponent<engine::MeshRenderer>()->material();
    }
    // A missing texture reads as "none", so it shows up as a failed name comparison instead of a
    // null dereference.
    std::string textureName(engine::Texture* t) const { return t ? t->name() : "none"; }
};

}  // namespace

TEST_F(Showroom, TwoTapsOnTheWeaponToggleComeBackToTheFirstWeapon) {
    auto* button = object("/Canvas/Weapon")->getComponent<engine::ui::Image>();
    tap("/Canvas/Weapon");
    EXPECT_FALSE(shown("/Showroom/Robot/Blaster"));
    EXPECT_TRUE(shown("/Showroom/Robot/Launcher"));
    // The toggle's own icon has to follow the weapon, so the sprite is checked beside the visible
    // model after each tap.
    EXPECT_EQ(button->sprite->name(), "LauncherIcon");
    tap("/Canvas/Weapon");
    EXPECT_TRUE(shown("/Showroom/Robot/Blaster"));
    EXPECT_FALSE(shown("/Showroom/Robot/Launcher"));
    EXPECT_EQ(button->sprite->name(), "BlasterIcon");
}

TEST_F(Showroom, TheTurntableOrbitsItsTargetAndThreeSlowerTapsTakeThirtyOff) {
    auto* turntable = object("/Showroom/Robot")->getComponent<Rotate>();
    const engine::Vec3 before = object("/Showroom/Robot")->transform().position();
    step(60);
    const engine::Vec3 after = object("/Showroom/Robot")->transform().position();
    EXPECT_NEAR(after.length(), before.length(), 1e-3);  // on its circle round the pivot
    // Rounding can push the dot product of two unit vectors slightly above 1, where acos returns
    // NaN; the clamp prevents that. The lengths and angles are taken from the origin, which
    // therefore has to be the pivot.
    const float turned = std::acos(std::clamp(engine::dot(before.normalized(), after.normalized()), -1.0f, 1.0f));
    EXPECT_NEAR(turned * 180 / 3.14159265f, 30, 1.0);
    // The factor must land on exactly 0 after three taps; one Faster tap then gives 10, the size
    // of a single step.
    for (int i = 0; i < 3; ++i) tap("/Canvas/Slower");
    EXPECT_FLOAT_EQ(turntable->RotationFactor, 0);
    tap("/Canvas/Faster");
    EXPECT_FLOAT_EQ(turntable->RotationFactor, 10);
}

TEST_F(Showroom, AColourSwitchWithoutLightLeavesTheLightOffAndTheUnlitTexture) {
    auto* light = object("/Showroom/Robot/CharLight")->getComponent<engine::Light>();
    // The lit button goes first, so the light is known to be on and the glow texture set before
    // the dark button has to undo both.
    tap("/Canvas/RedLit");
    EXPECT_EQ(textureName(bodyMaterial()->mainTexture.get()), "Red");
    EXPECT_TRUE(light->enabled());
    EXPECT_EQ(textureName(bodyMaterial()->getTexture("_Illum")), "Glow");
    EXPECT_TRUE(sameColour(light->color, hex("#ff6040")));
    tap("/Canvas/BlueDark");
    EXPECT_EQ(textureName(bodyMaterial()->mainTexture.get()), "Blue");
    EXPECT_FALSE(light->enabled());
    EXPECT_EQ(textureName(bodyMaterial()->getTexture("_Illum")), "NoGlow");
}

TEST_F(Showroom, AnUndeadSkinButtonMarksItselfAndResetsTheOthers) {
    tap("/Canvas/Undead2");
    auto colour = [&](const char* p) { return object(p)->getComponent<engine::ui::Image>()->color; };
    EXPECT_TRUE(sameColour(colour("/Canvas/Undead2"), hex("#ffb000")));
    EXPECT_TRUE(sameColour(colour("/Canvas/Undead1"), hex("#3f6ea0")));
    EXPECT_TRUE(sameColour(colour("/Canvas/Undead3"), hex("#3f6ea0")));
    // The skin covers two separate renderers, and both must receive the texture.
    for (const char* p : {"/Showroom/Undead/Body", "/Showroom/Undead/Head"})
        EXPECT_EQ(textureName(object(p)->getComponent<engine::MeshRenderer>()->material()->mainTexture.get()), "Green");
}

TEST_F(Showroom, TheAnimationChooserSetsTheCodeInBoldAndTheClipButtonPlays) {
    tap("/Canvas/Dance");
    auto* animator = object("/Showroom/Robot")->getComponent<engine::Animator>();
    EXPECT_EQ(animator->getInteger("AnimNum"), 2);
    auto* dance = object("/Canvas/Dance/Label")->getComponent<engine::ui::Text>();
    EXPECT_EQ(dance->fontStyle, engine::ui::FontStyle::Bold);
    tap("/Canvas/Idle");
    engine::ui::Text* idle = object("/Canvas/Idle/Label")->getComponent<engine::ui::Text>();
    EXPECT_EQ(idle->fontStyle, engine::ui::FontStyle::Bold);
    EXPECT_EQ(dance->fontStyle, engine::ui::FontStyle::Bold);  // until its OnUpdate is called
    // Choosing Idle does not reach over to Dance's label. That label gives up its bold only in its
    // own component's OnUpdate, which the test calls by hand, so until then both labels are bold.
    object("/Canvas/Dance")->getComponent<PlayAnimMecanim>()->OnUpdate();
    EXPECT_EQ(dance->fontStyle, engine::ui::FontStyle::Normal);

    // This button works through the AnimationPlayer and a clip name, not through the Animator's
    // AnimNum as the chooser buttons do.
    tap("/Canvas/Wave");
    EXPECT_EQ(object("/Showroom/Robot")->getComponent<kits::AnimationPlayer>()->playing(), "Wave");
}

TEST_F(Showroom, TheSpinnersTurnPerFrameAndFasterEachFrame) {
    // A new spinner: the wheel in the scene has turned in the scene's first frame already.
    engine::GameObject* wheel = world.createObject("Spinner");
    wheel->addComponent<ObjectRotaion>();
    engine::Quat last = wheel->transform().localRotation();
    // The turn grows by 20 degrees a frame, starting from none. Since last is moved on in each
    // pass, every check measures one frame's turn, not the sum, which would be 120 degrees after
    // the fourth.
    for (float expected : {0.0f, 20.0f, 40.0f, 60.0f}) {
        step();
        const engine::Quat now = wheel->transform().localRotation();
        EXPECT_NEAR(engine::angleBetween(last, now), expected, 0.05) << expected;
        last = now;
    }
    auto* fan = object("/Showroom/Fan");
    const engine::Quat before = fan->transform().localRotation();
    // The fan keeps a fixed 6 degrees per frame, so even a half-second frame must give exactly
    // that; a turn scaled by elapsed time would not.
    step(1, 0.5);  // a long frame turns no further than a short one
    EXPECT_NEAR(engine::angleBetween(before, fan->transform().localRotation()), 6, 0.05);
}

TEST_F(Showroom, TheSkyIsOneOfTheFirstTwoWhateverTheListHolds) {
    auto* sky = object("/Sky")->getComponent<skyboxes>();
    for (int i = 0; i < 3; ++i) sky->skybox.push_back(sky->skybox[0]);
    // A pick of this entry would leave a null sky and trip the ASSERT_NE below.
    sky->skybox[2] = nullptr;  // any pick past the first two would be seen
    int first = 0, second = 0;
    for (int seed = 0; seed < 40; ++seed) {
        // Fixed seeds make the draws repeatable, and calling awake() by hand draws again without
        // reloading the scene.
        engine::Random::seed(static_cast<std::uint64_t>(seed));
        sky->awake();
        engine::Material* m = engine::RenderSettings::skybox();
        ASSERT_NE(m, nullptr);
        // Each comparison adds 0 or 1. A total of 40 means each seed matched exactly one of the
        // two entries; if both held the same material, every match would count twice and the total
        // would be 80.
        first += m == sky->skybox[0].get();
        second += m == sky->skybox[1].get();
    }
    EXPECT_EQ(first + second, 40);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
}

TEST_F(GamePlayWorld, TheIKSolverStepsBackWhileAZombieStrikesAndTheDeadGoAfterFiveSeconds) {
    play(7);
    closeBriefing();
    engine::GameObject* z = world.find("/EnemyGroup07/Zombie01");
    // The raw pointer z dangles once the zombie is removed, so the last checks ask this reference,
    // which turns false when its object is destroyed.
    engine::Ref<engine::GameObject> ref(z);
    auto* ik = z->getComponent<kits::FullBodyIK>();
    step();
    EXPECT_TRUE(ik->enabled());
    // The robot walks up to the zombie: it strikes, and every solver steps back.
    object("/Robot")->transform().setPosition(z->transform().position() + engine::Vec3{0, 0, 1});
    step(2);
    EXPECT_TRUE(kits::CharacterAI::firing());
    EXPECT_FALSE(ik->enabled());
    EXPECT_LT(GameManager1::healthval, 500);
    // Far out of reach, the strike has to end and the solver come back on. This also ensures that
    // the solver going off further down is due to the lost health alone.
    object("/Robot")->transform().setPosition({500, 0, 500});
    step(2);
    EXPECT_FALSE(kits::CharacterAI::firing());
    EXPECT_TRUE(ik->enabled());
    // Health gone without the motor's death (nothing else removes it): the guard removes it 5 s later.
    z->getComponent<kits::CharacterHealth>()->health = 0;
    step();
    EXPECT_FALSE(ik->enabled());
    // Together with the step above this stays just short of five seconds, and the next 0.3 s
    // crosses it.
    run(4.8);
    EXPECT_TRUE(ref);
    run(0.3);
    EXPECT_FALSE(ref);
}
