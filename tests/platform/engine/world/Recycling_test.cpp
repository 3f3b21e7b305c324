// Copies made and destroyed again and again take the storage and lists of the ones before them: each copy is
// still a new object (handles to the old one read empty) built like its template, and the world's kept working
// lists and sets behave like fresh ones, also when a callback nests another activation inside one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/audio/Audio.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/world/Scratch.h"
#include "platform/engine/world/World.h"

using namespace engine;

namespace {

// Points at the running test's own list and owns nothing. While it is null the Waker callbacks
// note nothing, so a test that wants them sets it first and clears it before its list goes.
std::vector<std::string>* g_calls = nullptr;

// Switches its partner on when it wakes (an activation inside an activation) and notes its callbacks.
class Waker : public Component {
public:
    Ref<GameObject> partner;
    int value = 7;
    void onEnable() override {
        if (g_calls) g_calls->push_back("enable " + gameObject()->name());
        // The name is noted before the partner is switched on, so whatever the nested activation
        // notes comes after it.
        if (partner) partner->setActive(true);
    }
    void onDisable() override {
        if (g_calls) g_calls->push_back("disable " + gameObject()->name());
    }
    void visitFields(FieldVisitor& v) override {
        Component::visitFields(v);
        // Only the partner is visited here, not value; the test below still expects a copy to
        // carry both.
        v.field("partner", partner);
    }
};

TEST(Recycling, EachCopyIsNewAndLikeItsTemplateWhileItTakesTheStorageOfTheOldOnes) {
    World world;
    world.resetToEmptyScene();
    GameObject* templ = world.createObject("Shot", &world.templateScene());
    templ->setTag("Shot");
    GameObject* tracer = world.createObject("Tracer", &world.templateScene());
    tracer->setParent(templ, false);
    GameObject* flash = world.createObject("Flash", &world.templateScene());
    flash->setParent(templ, false);
    // Off in the template, so a copy's Flash can only be found on because the copy's Waker reached
    // it.
    flash->setActive(false);
    auto* w = templ->addComponent<Waker>();
    w->partner = flash;
    // Differs from the default of 7, so a copy with a freshly constructed Waker would be noticed.
    w->value = 3;
    tracer->addComponent<Waker>();

    std::vector<std::string> calls;
    g_calls = &calls;
    std::vector<Ref<GameObject>> old;
    for (int round = 0; round < 50; ++round) {
        calls.clear();
        GameObject* copy = world.instantiate(*templ, Vec3{float(round), 0, 0}, Quat{});
        // Checked once the new copy exists: a handle must stay empty even if its object's storage
        // is in use again. Round 49 checks 49 handles.
        for (const auto& gone : old) EXPECT_FALSE(gone) << "round " << round;
        ASSERT_EQ(copy->childCount(), 2);
        EXPECT_EQ(copy->name(), "Shot");
        EXPECT_EQ(copy->child(0)->name(), "Tracer");
        EXPECT_EQ(copy->child(1)->name(), "Flash");
        EXPECT_TRUE(copy->child(1)->activeSelf()) << "switched on by the copy's own Waker";
        auto* cw = copy->getComponent<Waker>();
        ASSERT_NE(cw, nullptr);
        EXPECT_EQ(cw->value, 3);
        EXPECT_EQ(cw->partner.get(), copy->child(1)) << "the reference points into the copy";
        // Flash is activated too but has no Waker, so it adds no entry.
        EXPECT_EQ(calls, (std::vector<std::string>{"enable Shot", "enable Tracer"}));
        // The template bears the same tag and is not counted.
        EXPECT_EQ(world.countWithTag("Shot"), 1);
        old.push_back(copy);
        calls.clear();
        world.destroy(copy);
        world.tick(1.0 / 60);
        EXPECT_EQ(calls, (std::vector<std::string>{"disable Shot", "disable Tracer"}));
        EXPECT_EQ(world.countWithTag("Shot"), 0);
    }
    // The list is destroyed before the world, so callbacks during the world's teardown must not
    // reach it.
    g_calls = nullptr;
}

TEST(Recycling, AKeptTableForgetsWhatItHeldAndGrowsAsNeeded) {
    PointerTable<int> table;
    std::vector<int> keys(5001);
    for (int round = 0; round < 3; ++round) {
        // Sizes run 10, 5000, 10. The spare last key keeps keys[n] valid in the large round, and
        // in the third round keys[10] was held the round before, so finding it would mean clear()
        // left it behind.
        const std::size_t n = round == 1 ? keys.size() - 1 : 10;
        for (std::size_t i = 0; i < n; ++i) EXPECT_TRUE(table.insert(&keys[i], static_cast<int>(i)));
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_FALSE(table.insert(&keys[i], -1)) << "a key held keeps its value";
            ASSERT_NE(table.find(&keys[i]), nullptr);
            EXPECT_EQ(*table.find(&keys[i]), static_cast<int>(i));
        }
        EXPECT_EQ(table.size(), n);
        EXPECT_FALSE(table.contains(&keys[n]));
        table.clear();
        EXPECT_EQ(table.size(), 0u);
        EXPECT_FALSE(table.contains(&keys[0]));
    }
}

TEST(Recycling, TheSoundRecordKeepsTheNewestInOrder) {
    RecentSounds ring;
    // Eleven pushes with a limit of 4 leave 7, 8, 9 and 10, so index 0 is the oldest kept.
    for (int i = 0; i < 11; ++i) ring.push(4).clip = std::to_string(i);
    ASSERT_EQ(ring.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(ring[i].clip, std::to_string(7 + i));
    EXPECT_EQ(ring.back().clip, "10");
    ring.clear();
    EXPECT_TRUE(ring.empty());
    ring.push(4).clip = "a";
    ring.push(4).clip = "b";
    ASSERT_EQ(ring.size(), 2u);
    EXPECT_EQ(ring[0].clip, "a");
    EXPECT_EQ(ring.back().clip, "b");
}

}  // namespace
