// Animation controller parameters and the clip player.
#include <gtest/gtest.h>

#include "platform/engine/animation/Animation.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class AnimatorTest : public uitest::UiWorld {
protected:
    // The object is named Player because the error lines quote the owner's name.
    Animator* animator() { return world.createObject("Player")->addComponent<Animator>(); }
};

// Reading an unknown name gives false or 0 and creates nothing; a set adds the parameter, with the
// type of that set.
TEST_F(AnimatorTest, ParametersOfEachTypeAreCreatedOnFirstSetAndReadBack) {
    Animator* a = animator();
    EXPECT_FALSE(a->getBool("Carry"));
    EXPECT_EQ(a->getInteger("AnimNum"), 0);
    EXPECT_FALSE(a->hasParameter("Carry"));
    a->setBool("Carry", true);
    a->setInteger("AnimNum", 4);
    a->setFloat("Speed", 1.5f);
    a->setTrigger("Jump");
    EXPECT_TRUE(a->getBool("Carry"));
    EXPECT_EQ(a->getInteger("AnimNum"), 4);
    EXPECT_FLOAT_EQ(a->getFloat("Speed"), 1.5f);
    EXPECT_TRUE(a->getTrigger("Jump"));
    EXPECT_TRUE(a->getTrigger("Jump"));  // stays set until reset
    a->resetTrigger("Jump");
    EXPECT_FALSE(a->getTrigger("Jump"));
    a->setBool("Carry", false);
    EXPECT_FALSE(a->getBool("Carry"));
    // Carry, AnimNum, Speed and Jump: setting a name again changes its entry instead of adding
    // one.
    EXPECT_EQ(a->parameters.size(), 4u);

    // The history gets one entry for each set or reset, so Carry appears twice: true at index 0
    // and false at index 5. The trigger's reset is index 4, with value 0. Bools and integers are
    // kept as floats, true as 1.
    ASSERT_EQ(a->changeCount(), 6u);
    const auto& c = a->changes();
    EXPECT_EQ(c[0].name, "Carry");
    EXPECT_EQ(c[0].type, AnimatorParameterType::Bool);
    EXPECT_EQ(c[0].value, 1.0f);
    EXPECT_EQ(c[1].name, "AnimNum");
    EXPECT_EQ(c[1].value, 4.0f);
    EXPECT_EQ(c[4].name, "Jump");
    EXPECT_EQ(c[4].value, 0.0f);
    EXPECT_EQ(c[5].value, 0.0f);
    a->clearChanges();
    EXPECT_TRUE(a->changes().empty());
}

// The first set fixes the type. Later sets of another type leave the value 2 in place, log one
// line each and add nothing to the history, and reads of another type give 0 or false without
// converting or logging.
TEST_F(AnimatorTest, ASetOfTheWrongTypeIsRefusedWithAnErrorLine) {
    Animator* a = animator();
    a->setInteger("AnimNum", 2);
    ScopedLogCapture log;
    a->setFloat("AnimNum", 3.5f);
    a->setBool("AnimNum", true);
    EXPECT_EQ(a->getInteger("AnimNum"), 2);
    EXPECT_EQ(a->getFloat("AnimNum"), 0.0f);
    EXPECT_FALSE(a->getBool("AnimNum"));
    ASSERT_EQ(log.texts().size(), 2u);
    EXPECT_EQ(log.texts()[0], "Animator on 'Player': parameter \"AnimNum\" is a Int, not a Float");
    EXPECT_EQ(a->changeCount(), 1u);
}

TEST_F(AnimatorTest, TheDriverSetsAndReadsParametersThroughTheMethodTable) {
    Animator* a = animator();
    const ClassInfo& cls = a->classInfo();
    // The arguments go by position as boxed values: first the parameter's name, then its value.
    std::vector<Value> args{std::string("AnimNum"), 7};
    cls.findMethod("setInteger")->invoke(a, args);
    std::vector<Value> name{std::string("AnimNum")};
    Value got = cls.findMethod("getInteger")->invoke(a, name);
    EXPECT_EQ(got.kind, ValueKind::Int);
    EXPECT_EQ(got.i, 7);
}

TEST_F(AnimatorTest, ParametersDeclaredInTheSceneAreThereFromTheStart) {
    Animator* a = animator();
    AnimatorParameter p;
    p.name = "Carry";
    p.type = AnimatorParameterType::Bool;
    p.boolValue = true;
    // Added straight to the list, past the setters, so the history stays empty.
    a->parameters.push_back(p);
    EXPECT_TRUE(a->getBool("Carry"));
    EXPECT_EQ(a->changeCount(), 0u);
}

TEST_F(AnimatorTest, AClipPlayerPlaysClipsByNameUntilTheyEnd) {
    auto* walk = Assets::create<AnimationClip>("Walk");
    walk->loop = true;
    auto* wave = Assets::create<AnimationClip>("Wave");
    wave->length = 0.1f;
    auto* anim = world.createObject("Char")->addComponent<Animation>();
    anim->clips = {walk, wave};
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_TRUE(anim->play("Wave"));
    EXPECT_TRUE(anim->isPlaying("Wave"));
    tick(4);  // 0.08 s
    EXPECT_TRUE(anim->isPlaying("Wave"));
    // Each tick is 0.02 s, so six ticks make 0.12 s and pass Wave's length of 0.1 s; the looping
    // Walk below outlasts 100 ticks.
    tick(2);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_TRUE(anim->play("Walk"));
    tick(100);
    EXPECT_TRUE(anim->isPlaying("Walk"));
    ScopedLogCapture log;
    // A name that is not among the clips leaves the current clip running and is not added to the
    // played list.
    EXPECT_FALSE(anim->play("Dance"));
    EXPECT_TRUE(anim->isPlaying("Walk"));
    EXPECT_EQ(log.texts(), std::vector<std::string>{"Animation on 'Char': no clip named \"Dance\""});
    EXPECT_EQ(anim->played(), (std::deque<std::string>{"Wave", "Walk"}));
}

}  // namespace
