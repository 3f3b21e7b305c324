/*
 * These tests drive FieldAccess, which follows a text path such as "waves[0].mode" from a root
 * object or a set of registered statics to one field, then reads or writes it. Most tests share a
 * fixture that loads a scene from disk and keeps pointers to two of its components, so the
 * expected values come from that scene's data. Tables of paths and texts cover the results and the
 * exact error messages. Later tests cover typed values, object references, the reason a path
 * failed, and quoting.
 */
#include "platform/engine/content/FieldAccess.h"

#include <gtest/gtest.h>

#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/content/ContentTestComponents.h"
#include "platform/engine/world/World.h"

using namespace engine;
using namespace contenttest;

namespace {

// The root directory comes from a macro set by the build, so the tests do not depend on the
// directory they are started from.
const std::filesystem::path kFixtures = std::filesystem::path(TWINFORM_FIXTURES_DIR) / "scenes";

// Every test gets a new world and its own load of the scene, so writes made by one test are not
// seen by the next. The two raw pointers belong to the active scene and are good only while it
// stays loaded.
class FieldAccessTest : public ::testing::Test {
protected:
    World world;
    ContentLoader loader{kFixtures};
    ContentProbe* probe = nullptr;
    ContentReceiver* menu = nullptr;

    void SetUp() override {
        // The build list must be installed before loadNow, which picks a scene by its index in
        // that list. A failed ASSERT here ends SetUp, and the test framework then skips the test
        // body, so no test runs with null pointers after a failed load.
        std::string error;
        ASSERT_TRUE(loader.installBuildList(world, error)) << error;
        ASSERT_TRUE(world.loadNow(0)) << world.lastLoadError();
        probe = world.activeScene()->findPath("/Probe")->getComponent<ContentProbe>();
        menu = world.activeScene()->findPath("/Menu")->getComponent<ContentReceiver>();
    }

    // A failure comes back as text with "error: " in front, so one table can compare good results
    // and refusals in the same way.
    std::string text(const std::string& path) {
        Value v;
        std::string error;
        if (!FieldAccess::read(FieldRoot::of(*probe), path, v, error)) return "error: " + error;
        return v.text();
    }
    // After a successful write the same path is read again, so the result is what the field now
    // holds and not what was asked for. A refused write returns its error without reading.
    std::string write(const std::string& path, const std::string& value) {
        std::string error;
        if (!FieldAccess::writeText(FieldRoot::of(*probe), path, value, error)) return "error: " + error;
        return text(path);
    }
};

TEST_F(FieldAccessTest, ReadsEveryKindAsText) {
    // Struct fields print in visiting order, a reference to an object prints its scene path, and a
    // reference to a component prints its type and its object. A path may go on through a
    // component reference: "peer.peer.count" follows two of them and reads -42, the same value as
    // "count".
    const std::pair<const char*, const char*> cases[] = {
        {"flag", "true"},
        {"count", "-42"},
        {"speed", "2.5"},
        {"precise", "0.125"},
        {"label", R"("h\u00e9llo \"quoted\"")"},
        {"size", "(3, 4)"},
        {"offset", "(1, -2, 3.5)"},
        {"mode", "Run"},
        {"numbers", "[1, 2, 3]"},
        {"numbers[1]", "2"},
        {"numbers.length", "3"},
        {"weights", "[0.5, 0.25, 0.125]"},
        {"switches[2]", "true"},
        {"grid", "[[1], [2, 3], []]"},
        {"grid[1][1]", "3"},
        {"grid[2].length", "0"},
        {"waves[0].mode", "Walk"},
        {"waves[0].spawnPoints[1]", "/World/Spawn/B"},
        {"waves[1]", "{count: 1, delay: 0, mode: Idle, spawnPoints: []}"},
        {"outer.more[1].values", "[8, 9]"},
        {".outer.inner.tag", R"("x")"},
        {"target", "/World/Hidden"},
        {"receiver", "ContentReceiver on /Menu"},
        {"text", R"(ProbeAsset "assets/greeting.txt")"},
        {"targets[1]", "null"},
        {"onClick[1]", "{target: ContentReceiver on /Menu, method: \"setLevel\", hasArgument: true, argument: 3}"},
        {"onClick[1].argument", "3"},
        // Through references into the fields of the component they point at.
        {"receiver.level", "1"},
        {"onClick[0].target.level", "1"},
        {"peer.peer.count", "-42"},
        {"material.color", "(1, 0, 0, 1)"},
        {"material.texture", R"(ProbeAsset "assets/greeting.txt")"},
    };
    for (auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        std::string want = expected;
        if (std::string(path) == "label") want = "\"h\xc3\xa9llo \\\"quoted\\\"\"";
        EXPECT_EQ(text(path), want);
    }
}

TEST_F(FieldAccessTest, ReadValuesCarryTheirKindAndDetails) {
    // One Value is used for all the reads, so each read has to replace the kind and details left
    // by the one before.
    Value v;
    std::string error;
    ASSERT_TRUE(FieldAccess::read(FieldRoot::of(*probe), "mode", v, error)) << error;
    EXPECT_EQ(v.kind, ValueKind::Enum);
    // An enum value carries both its number and its name: Idle is 0, Walk 1 and Run 2.
    EXPECT_EQ(v.i, 2);
    EXPECT_EQ(v.s, "Run");
    ASSERT_TRUE(FieldAccess::read(FieldRoot::of(*probe), "numbers", v, error)) << error;
    EXPECT_EQ(v.kind, ValueKind::List);
    EXPECT_EQ(v.i, 3);
    // A list that can grow says so here, while "weights" has a fixed length. The same difference
    // decides whether a write to ".length" is accepted.
    EXPECT_TRUE(v.resizable);
    ASSERT_TRUE(FieldAccess::read(FieldRoot::of(*probe), "weights", v, error)) << error;
    EXPECT_FALSE(v.resizable);
    ASSERT_TRUE(FieldAccess::read(FieldRoot::of(*probe), "outer", v, error)) << error;
    EXPECT_EQ(v.kind, ValueKind::Struct);
    EXPECT_EQ(v.s, "Outer");
    ASSERT_TRUE(FieldAccess::read(FieldRoot::of(*probe), "receiver", v, error)) << error;
    EXPECT_EQ(v.kind, ValueKind::Object);
    EXPECT_EQ(v.ref.get(), menu);
    // The value also describes what the field can refer to, so a caller can test a candidate
    // object before trying to write it.
    ASSERT_NE(v.refTarget, nullptr);
    EXPECT_TRUE(v.refTarget->accepts(menu));
    ASSERT_TRUE(FieldAccess::read(FieldRoot::of(*probe), "turn", v, error)) << error;
    EXPECT_EQ(v.kind, ValueKind::Quat);
    EXPECT_EQ(v.components(), 4u);
    ASSERT_TRUE(FieldAccess::read(FieldRoot::of(*probe), "size", v, error)) << error;
    EXPECT_EQ(v.kind, ValueKind::Vec2);
    EXPECT_EQ(v.vec2(), Vec2(3, 4));
}

TEST_F(FieldAccessTest, WritesEveryKindFromText) {
    // Each row is a path and the text to write, then a path to read back and the text expected
    // there. An empty second path means the path just written. The rows run in order on the same
    // probe: "numbers[0]" becomes 9 first, so growing the list from 3 to 5 gives [9, 2, 3, 0, 0],
    // with zeros in the new places. A rotation is scaled to unit length, so (0, 0, 0, 2) reads
    // back as (0, 0, 0, 1), and a colour with three parts gets an alpha of 1.
    const std::pair<const char*, const char*> cases[][2] = {
        {{"flag", "false"}, {"", "false"}},
        {{"count", "12"}, {"", "12"}},
        {{"speed", "0.75"}, {"", "0.75"}},
        {{"speed", "3"}, {"", "3"}},
        {{"precise", "-1.5"}, {"", "-1.5"}},
        {{"label", R"("a \"b\" \\ c\nd")"}, {"", R"("a \"b\" \\ c\nd")"}},
        {{"size", "(1, 2)"}, {"", "(1, 2)"}},
        {{"offset", "( 1 , 2 , 3 )"}, {"", "(1, 2, 3)"}},
        {{"turn", "(0, 0, 0, 2)"}, {"", "(0, 0, 0, 1)"}},
        {{"tint", "(0.5, 0.25, 0)"}, {"", "(0.5, 0.25, 0, 1)"}},
        {{"mode", "Walk"}, {"", "Walk"}},
        {{"mode", "\"Idle\""}, {"", "Idle"}},
        {{"numbers[0]", "9"}, {"", "9"}},
        {{"numbers.length", "5"}, {"numbers", "[9, 2, 3, 0, 0]"}},
        {{"grid[1][0]", "-7"}, {"grid", "[[1], [-7, 3], []]"}},
        {{"waves[0].mode", "Run"}, {"", "Run"}},
        {{"outer.inner.tag", "\"z\""}, {"", "\"z\""}},
        {{"onClick[1].argument", "4"}, {"", "4"}},
        {{"target", "null"}, {"", "null"}},
        {{"receiver.level", "8"}, {"", "8"}},
        {{"material.shader", "\"Unlit\""}, {"", "\"Unlit\""}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c[0].first);
        std::string error;
        ASSERT_TRUE(FieldAccess::writeText(FieldRoot::of(*probe), c[0].first, c[0].second, error)) << error;
        // The test on the first character picks the read-back path: an empty string starts with
        // its terminator, which is false, so the written path is used.
        EXPECT_EQ(text(*c[1].first ? c[1].first : c[0].first), c[1].second);
    }
    // These look at the members directly, so a write that only changed a copy would show.
    // "receiver.level" went through the reference and must have reached the component on /Menu.
    EXPECT_EQ(menu->level, 8);
    EXPECT_EQ(probe->numbers.size(), 5u);
    EXPECT_EQ(probe->onClick[1].argument, 4);
}

TEST_F(FieldAccessTest, RefusesWhatDoesNotFit) {
    // The error names the path up to the step that failed, starting from the class. Syntax is
    // judged before any field is looked up: "a..b" reports a missing name, although the probe has
    // no field "a" either. A scene object has no fields of its own, so "target.name" is refused at
    // the object.
    const std::pair<const char*, const char*> cases[] = {
        {"nothing", "error: ContentProbe has no field \"nothing\""},
        {"outer.nothing", "error: ContentProbe.outer has no field \"nothing\""},
        {"numbers[3]", "error: ContentProbe.numbers[3]: index out of range (3 elements)"},
        {"numbers.first", "error: ContentProbe.numbers is a list: use [index] or .length"},
        {"count.x", "error: ContentProbe.count is a value; it has no \".x\""},
        {"outer[0]", "error: ContentProbe.outer is not a list"},
        {"targets[1].name", "error: ContentProbe.targets[1] is null"},
        {"[0]", "error: ContentProbe is not a list"},
        {"a..b", "error: bad field path \"a..b\": a name must follow \".\""},
        {"a[x]", "error: bad field path \"a[x]\": an index must be a number"},
        {"a[1", "error: bad field path \"a[1\": \"[\" without \"]\""},
        {"target.name", "error: \"target.name\" goes on past /World/Hidden, which has no fields"},
    };
    for (auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(text(path), expected);
    }
    // Text must have the form of the field's kind, with no conversion between kinds: 1 is not a
    // bool and "1" in quotes is not an int. Range is a separate refusal: 99999999999 is past the
    // largest int, 2147483647, and 1e40 is past the largest float, about 3.4e38. Whole lists and
    // structs cannot be written as text, only their elements, length or fields.
    const std::pair<const char*, const char*> writes[][2] = {
        {{"count", "1.5"}, {"", "error: ContentProbe.count: expected an integer, found 1.5"}},
        {{"count", "\"1\""}, {"", "error: ContentProbe.count: expected an integer, found \"1\""}},
        {{"count", "99999999999"}, {"", "error: ContentProbe.count: 99999999999 is out of range for an int"}},
        {{"flag", "1"}, {"", "error: ContentProbe.flag: expected true or false, found 1"}},
        {{"label", "plain"}, {"", "error: ContentProbe.label: expected a string in double quotes, found plain"}},
        {{"label", "\"a\\tb\""}, {"", "error: ContentProbe.label: expected a string in double quotes, found \"a\\tb\""}},
        {{"offset", "(1, 2)"}, {"", "error: ContentProbe.offset: expected (x, y, z), found (1, 2)"}},
        {{"speed", "1e40"}, {"", "error: ContentProbe.speed: 1e+40 is out of range for a float"}},
        {{"mode", "Fly"}, {"", "error: ContentProbe.mode: expected one of Mode (Idle, Walk, Run), found Fly"}},
        {{"numbers", "[1]"}, {"", "error: ContentProbe.numbers is a list: write its elements or its length"}},
        {{"weights.length", "4"}, {"", "error: ContentProbe.weights.length: the list has a fixed length"}},
        {{"numbers.length", "-1"}, {"", "error: ContentProbe.numbers.length: -1 is not a length"}},
        {{"outer", "{}"}, {"", "error: ContentProbe.outer is a struct: write its fields"}},
        {{"target", "/World"}, {"", "error: ContentProbe.target: expected null (write other references as a target), found /World"}},
    };
    for (auto& w : writes) {
        SCOPED_TRACE(w[0].first);
        EXPECT_EQ(write(w[0].first, w[0].second), w[1].second);
    }
    // Three of the rows above aimed at this field, and its scene value must still be there.
    EXPECT_EQ(probe->count, -42);  // nothing written by the refused writes
}

// A path can fail because the data is not there now, as with an index past the end or a null
// reference, or because no such field exists. Only the first kind counts as absent, since other
// data could make the same path work.
TEST_F(FieldAccessTest, TellsAbsentFromUnknown) {
    using R = FieldMiss::Reason;
    struct Case {
        const char* path;
        R reason;
        bool absent;
        std::size_t step;
        const char* holder;
        std::size_t length;
    };
    // Steps count from zero, and an index is a step of its own. In "grid[1][5]" the steps are
    // grid, [1] and [5], so the failure is at step 2, and the length is 2 because grid[1] holds
    // [2, 3]. The holder is the named field that the failing step was applied to, so it stays
    // "grid" at that depth too.
    const Case cases[] = {
        {"numbers[3]", R::OutOfRange, true, 1, "numbers", 3},
        {"grid[1][5]", R::OutOfRange, true, 2, "grid", 2},
        {"targets[1].name", R::EmptyRef, true, 2, "targets", 0},
        {"nothing", R::NoField, false, 0, "", 0},
        {"outer.nothing", R::NoField, false, 1, "outer", 0},
        {"waves[0].nothing", R::NoField, false, 2, "waves", 0},
        {"receiver.nothing", R::NoField, false, 1, "receiver", 0},
        {"count.x", R::Other, false, 1, "", 0},
        {"target.name", R::Other, false, 0, "", 0},
        {"a..b", R::Other, false, 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Value v;
        std::string error;
        FieldMiss miss;
        ASSERT_FALSE(FieldAccess::read(FieldRoot::of(*probe), c.path, v, error, miss));
        EXPECT_EQ(miss.reason, c.reason);
        EXPECT_EQ(miss.absent(), c.absent);
        // For the remaining failures only the reason and the absent flag are checked, so the
        // table's other columns do not matter there.
        if (c.reason == R::Other) continue;
        EXPECT_EQ(miss.step, c.step);
        EXPECT_EQ(miss.holder, c.holder);
        EXPECT_EQ(miss.length, c.length);
    }
    Value v;
    std::string error;
    FieldMiss miss;
    ASSERT_TRUE(FieldAccess::read(FieldRoot::of(*probe), "numbers[2]", v, error, miss)) << error;
    EXPECT_EQ(miss.reason, R::None);
    // The same FieldMiss is passed again after a success and then after this failure. Each call
    // must set it anew, so the later good write brings the reason back to None.
    EXPECT_FALSE(FieldAccess::write(FieldRoot::of(*probe), "numbers[7]", Value(1), error, miss));
    EXPECT_TRUE(miss.absent());
    EXPECT_TRUE(FieldAccess::write(FieldRoot::of(*probe), "numbers[0]", Value(1), error, miss)) << error;
    EXPECT_EQ(miss.reason, R::None);
}

TEST_F(FieldAccessTest, ListsAndStructsReadWithTheirItems) {
    Value v;
    std::string error;
    // Lists nest as values inside values: items[1] is the inner list [2, 3], and its second item
    // is 3.
    ASSERT_TRUE(FieldAccess::read(FieldRoot::of(*probe), "grid", v, error)) << error;
    ASSERT_EQ(v.items.size(), 3u);
    EXPECT_EQ(v.items[1].kind, ValueKind::List);
    ASSERT_EQ(v.items[1].items.size(), 2u);
    EXPECT_EQ(v.items[1].items[1].i, 3);
    ASSERT_TRUE(FieldAccess::read(FieldRoot::of(*probe), "waves[1]", v, error)) << error;
    EXPECT_EQ(v.kind, ValueKind::Struct);
    // Keys and items run side by side, so the value of "mode", which is keys[2], is items[2].
    ASSERT_EQ(v.keys, (std::vector<std::string>{"count", "delay", "mode", "spawnPoints"}));
    ASSERT_EQ(v.items.size(), 4u);
    EXPECT_EQ(v.items[0].i, 1);
    EXPECT_EQ(v.items[2].kind, ValueKind::Enum);
    EXPECT_EQ(v.items[2].s, "Idle");
    ASSERT_NE(v.items[2].enumInfo, nullptr);
    EXPECT_EQ(v.items[3].kind, ValueKind::List);
    EXPECT_TRUE(v.items[3].items.empty());
    ASSERT_TRUE(FieldAccess::read(FieldRoot::of(*probe), "onClick[1]", v, error)) << error;
    ASSERT_FALSE(v.items.empty());
    // A reference inside a struct keeps its target and its type description, just as one read
    // directly by its own path does.
    EXPECT_EQ(v.items[0].kind, ValueKind::Object);
    EXPECT_EQ(v.items[0].ref.get(), menu);
    EXPECT_NE(v.items[0].refTarget, nullptr);
}

TEST_F(FieldAccessTest, WritesValuesAndReferencesWithChecks) {
    std::string error;
    FieldRoot root = FieldRoot::of(*probe);
    EXPECT_TRUE(FieldAccess::write(root, "speed", Value(4), error)) << error;
    EXPECT_FLOAT_EQ(probe->speed, 4);
    // An enum field takes a name or a number: "Walk" is written here, and 0 further down gives
    // Idle.
    EXPECT_TRUE(FieldAccess::write(root, "mode", Value(std::string("Walk")), error)) << error;
    EXPECT_EQ(probe->mode, Mode::Walk);
    // Three numbers written to a rotation are angles in degrees. A turn of 90 about y has a y part
    // of sin 45, which is the square root of one half. The sign is dropped because a quaternion
    // and its negative are the same rotation.
    EXPECT_TRUE(FieldAccess::write(root, "turn", Value(Vec3(0, 90, 0)), error)) << error;
    EXPECT_NEAR(std::fabs(probe->turn.y), std::sqrt(0.5f), 1e-5);
    EXPECT_TRUE(FieldAccess::write(root, "mode", Value(0), error)) << error;
    EXPECT_EQ(probe->mode, Mode::Idle);

    // References are written as values holding the object itself, since as text only null is
    // accepted. A field of the base component type takes a component of a derived type.
    GameObject* a = world.activeScene()->findPath("/World/Spawn/A");
    EXPECT_TRUE(FieldAccess::write(root, "target", Value(ObjectRef(a)), error)) << error;
    EXPECT_EQ(probe->target.get(), a);
    EXPECT_TRUE(FieldAccess::write(root, "anyComponent", Value(ObjectRef(menu)), error)) << error;
    EXPECT_EQ(probe->anyComponent.get(), menu);

    // The types must match as they stand. An object is not accepted where a component is wanted,
    // and a component of another type is refused with both type names in the message.
    EXPECT_FALSE(FieldAccess::write(root, "receiver", Value(ObjectRef(a)), error));
    EXPECT_EQ(error, "ContentProbe.receiver: expected ContentReceiver, found the object \"/World/Spawn/A\"");
    EXPECT_FALSE(FieldAccess::write(root, "peer", Value(ObjectRef(menu)), error));
    EXPECT_EQ(error, "ContentProbe.peer: expected ContentProbe, found ContentReceiver on \"/Menu\"");
    EXPECT_FALSE(FieldAccess::write(root, "count", Value(std::string("x")), error));
    EXPECT_EQ(error, "ContentProbe.count: expected an int, found string \"x\"");
    // An empty value is refused with a message that has no field path in front, unlike the
    // refusals above.
    EXPECT_FALSE(FieldAccess::write(root, "count", Value{}, error));
    EXPECT_EQ(error, "no value to write");
}

TEST_F(FieldAccessTest, ResolveStopsAtObjectsAndHandsBackTheRest) {
    Value v;
    std::string rest, error;
    // Object steps such as ":child(0)" are the caller's: a field path does not take them.
    EXPECT_FALSE(FieldAccess::resolve(FieldRoot::of(*probe), "targets[0]:child(0)", v, rest, error));
    EXPECT_EQ(error, "bad field path \"targets[0]:child(0)\": expected \".\" or \"[\" after \"targets[0]\"");
    // The walk stops at a scene object and returns it, with the unused part of the path in rest,
    // so the caller can go on from there by its own rules. A component has fields, so in
    // "receiver.hits" the walk goes through it and rest is empty.
    ASSERT_TRUE(FieldAccess::resolve(FieldRoot::of(*probe), "targets[0].tag", v, rest, error)) << error;
    EXPECT_EQ(v.kind, ValueKind::Object);
    EXPECT_EQ(v.ref.get(), world.activeScene()->findPath("/World"));
    EXPECT_EQ(rest, ".tag");
    ASSERT_TRUE(FieldAccess::resolve(FieldRoot::of(*probe), "receiver.hits", v, rest, error)) << error;
    EXPECT_EQ(rest, "");
    EXPECT_EQ(v.text(), "0");
}

// Statics need no instance or scene: the root is the registered class itself, and the same paths
// and messages apply. The names come back in the order in which the registration visits them.
TEST(FieldAccessStatics, ReadAndWriteRegisteredStatics) {
    const StaticClassInfo* counters = StaticClassInfo::find("ContentCounters");
    ASSERT_NE(counters, nullptr);
    FieldRoot root = FieldRoot::of(*counters);
    EXPECT_EQ(FieldAccess::fieldNames(root),
              (std::vector<std::string>{"kills", "ratio", "title", "mode", "history", "focus"}));
    std::string error;
    ASSERT_TRUE(FieldAccess::writeText(root, "kills", "5", error)) << error;
    ASSERT_TRUE(FieldAccess::writeText(root, "title", "\"Boss\"", error)) << error;
    ASSERT_TRUE(FieldAccess::writeText(root, "mode", "Run", error)) << error;
    // This counts on the history being empty at the start. A length of 2 gives [0, 0], and writing
    // the second element then gives [0, 7].
    ASSERT_TRUE(FieldAccess::writeText(root, "history.length", "2", error)) << error;
    ASSERT_TRUE(FieldAccess::writeText(root, "history[1]", "7", error)) << error;
    EXPECT_EQ(ContentCounters::kills, 5);
    EXPECT_EQ(ContentCounters::title, "Boss");
    EXPECT_EQ(ContentCounters::mode, Mode::Run);
    EXPECT_EQ(ContentCounters::history, (std::vector<int>{0, 7}));
    Value v;
    ASSERT_TRUE(FieldAccess::read(root, "history", v, error)) << error;
    EXPECT_EQ(v.text(), "[0, 7]");
    ValueKind kind;
    ASSERT_TRUE(FieldAccess::kindOf(root, "ratio", kind, error)) << error;
    EXPECT_EQ(kind, ValueKind::Float);
    // The focus reference has not been set, so the path cannot go on to a field behind it.
    EXPECT_FALSE(FieldAccess::read(root, "focus.level", v, error));
    EXPECT_EQ(error, "ContentCounters.focus is null");
    // The counters are shared by the whole test program, so the count and the history are emptied
    // again for later tests.
    ContentCounters::kills = 0;
    ContentCounters::history.clear();
}

TEST(ValueText, QuotesAndUnquotes) {
    EXPECT_EQ(quote("a\"b\\c\nd"), R"("a\"b\\c\nd")");
    std::string out;
    EXPECT_TRUE(unquote(R"("a\"b\\c\nd")", out));
    EXPECT_EQ(out, "a\"b\\c\nd");
    // In turn: nothing at all, a lone quote, no quotes, a bare quote inside, a last quote that is
    // escaped and so closes nothing, and an escape that is not known.
    for (const char* bad : {"", "\"", "abc", "\"a\"b\"", "\"a\\\"", "\"\\x\""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(unquote(bad, out));
    }
}

}  // namespace
