// Class names are unique in a program: a clash is kept as a start-up error naming both registrations.
#include <gtest/gtest.h>

#include "platform/engine/core/ClassRegistry.h"
#include "platform/engine/core/Registration.h"

using namespace engine;

namespace left {
// Both structs are called Twin, and the registry is asked for "Twin" without a namespace, so they
// compete for one entry although they are different types. Renaming either would leave the first
// test without a clash.
struct Twin : Component {};
}  // namespace left
namespace right {
struct Twin : Component {};
}  // namespace right
namespace {
struct Single : Component {};
}  // namespace

TEST(Registration, SecondClassUnderOneNameIsAClashNamingBoth) {
    // Either link order gives the same line, and the first registration stays in use.
    for (bool leftFirst : {true, false}) {
        SCOPED_TRACE(leftFirst);
        // A registry per pass starts empty, so clashes() and classes() count this link order
        // alone. It also keeps the deliberate clash out of ClassRegistry::program(), which the
        // last test requires to have none.
        ClassRegistry registry;
        std::string error;
        EXPECT_TRUE(registry.check(error));
        if (leftFirst) {
            registerComponentIn<left::Twin>(registry, "left::Twin", [](auto&) {});
            registerComponentIn<right::Twin>(registry, "right::Twin", [](auto&) {});
        } else {
            registerComponentIn<right::Twin>(registry, "right::Twin", [](auto&) {});
            registerComponentIn<left::Twin>(registry, "left::Twin", [](auto&) {});
        }
        // One text serves both passes, so the two names must come out in a fixed order and not in
        // the order of registration.
        const std::string line = "Component classes left::Twin and right::Twin are both registered as \"Twin\"";
        EXPECT_EQ(registry.clashes(), std::vector<std::string>{line});
        EXPECT_FALSE(registry.check(error));
        EXPECT_EQ(error, line);
        // Compared by address, because the name "Twin" would fit either class. The single entry in
        // classes() shows that the second class was not added beside the first.
        const ClassInfo& first = leftFirst ? classInfoOf<left::Twin>() : classInfoOf<right::Twin>();
        EXPECT_EQ(registry.findClass("Twin"), &first);
        EXPECT_EQ(registry.classes().size(), 1u);
    }
}

TEST(Registration, OneClassRegisteredAgainIsNoClash) {
    ClassRegistry registry;
    registerComponentIn<Single>(registry, "Single", [](auto& c) { c.executionOrder(3); });
    // The same type under the same name is a repeat, so a clash has to be decided by the type
    // behind the name and not by the name alone.
    registerComponentIn<Single>(registry, "Single", [](auto& c) { c.executionOrder(3); });
    EXPECT_TRUE(registry.clashes().empty());
    ASSERT_NE(registry.findClass("Single"), nullptr);
    EXPECT_EQ(registry.findClass("Single")->executionOrder, 3);
}

TEST(Registration, StaticClassUnderOneNameFromTwoFilesIsAClash) {
    ClassRegistry registry;
    // The unary plus turns the captureless lambda into a plain function pointer before it is
    // handed to the builder.
    auto first = [](StaticClassBuilder& s) { s.method("first", +[] { return 1; }); };
    auto second = [](StaticClassBuilder& s) { s.method("second", +[] { return 2; }); };
    // Static classes are registered here without a C++ type, so the source path tells
    // registrations apart: the same name and path is a repeat, the same name with another path is
    // a clash.
    registerStaticsIn(registry, "Counters", "src/game/Counters.cpp", first);
    registerStaticsIn(registry, "Counters", "src/game/Counters.cpp", first);  // the same registration again
    EXPECT_TRUE(registry.clashes().empty());
    registerStaticsIn(registry, "Counters", "src/menus/Counters.cpp", second);
    EXPECT_EQ(registry.clashes(), std::vector<std::string>{"Static class \"Counters\" is registered twice: in "
                                                           "src/game/Counters.cpp and in src/menus/Counters.cpp"});
    const StaticClassInfo* kept = registry.findStatics("Counters");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->source, "src/game/Counters.cpp");
    // Finding "first" but not "second" shows that the refused registration is not merged into the
    // one that was kept.
    EXPECT_NE(kept->methods.find("first"), nullptr);
    EXPECT_EQ(kept->methods.find("second"), nullptr);
}

TEST(Registration, ThisProgramHasNoClashes) {
    std::string error;
    EXPECT_TRUE(ClassRegistry::program().check(error)) << error;
    // An empty registry would pass the clash check too, so this makes sure that classes did get
    // registered.
    EXPECT_FALSE(ClassRegistry::program().classes().empty());
    EXPECT_NE(ClassRegistry::program().findStatics("Physics"), nullptr);
}
