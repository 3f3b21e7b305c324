// Frame hooks: each runs once in its step, in the order it was added, also when hooks are added or removed
// from inside a step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/world/FrameHook.h"
#include "platform/engine/world/World.h"

using namespace engine;

namespace {

struct Recorder : FrameHook {
    std::string name;
    std::vector<std::string>* heard;
    World* world = nullptr;
    FrameHook* removes = nullptr;  // taken out of the world from this hook's input step
    FrameHook* adds = nullptr;     // put into the world from this hook's input step
    Recorder(std::string n, std::vector<std::string>& h) : name(std::move(n)), heard(&h) {}
    void input() override {
        heard->push_back(name);
        if (removes) world->removeHook(removes), removes = nullptr;
        if (adds) world->addHook(adds), adds = nullptr;
    }
};

struct Change {
    const char* what;
    int hook;      // the hook whose step makes the change
    int target;    // the hook removed (or added, when it is the fourth)
    const char* frame1;
    const char* frame2;
};

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (auto& x : v) s += x;
    return s;
}

TEST(FrameHooks, ARemovalOrAdditionDuringAStepSkipsNoOtherHook) {
    const Change cases[] = {
        {"removes itself", 1, 1, "abc", "ac"},
        {"removes the one after it", 1, 2, "ab", "ab"},
        {"removes an earlier one", 1, 0, "abc", "bc"},
        {"the last removes the first", 2, 0, "abc", "bc"},
        {"adds one, which runs at once", 1, 3, "abcd", "abcd"},
    };
    for (const Change& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        std::vector<std::string> heard;
        Recorder a("a", heard), b("b", heard), cc("c", heard), d("d", heard);
        Recorder* hooks[] = {&a, &b, &cc, &d};
        for (int i = 0; i < 3; ++i) {
            hooks[i]->world = &world;
            world.addHook(hooks[i]);
        }
        if (c.target == 3)
            hooks[c.hook]->adds = &d;
        else
            hooks[c.hook]->removes = hooks[c.target];
        world.tick(0.02);
        EXPECT_EQ(joined(heard), c.frame1);
        heard.clear();
        world.tick(0.02);
        EXPECT_EQ(joined(heard), c.frame2);
        for (auto* h : hooks) world.removeHook(h);
    }
}

}  // namespace
