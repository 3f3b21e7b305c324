// Driver sessions run in process: exit codes, failure and error messages, and every command and query against
// the driver's fixture scenes (tests/fixtures/scenes/driver_content) and its test kit (DriverProbe).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DriverRun.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/prefs/MemoryPrefsStore.h"

using drivertest::run;
using drivertest::runWithContent;
using testing::HasSubstr;

namespace {

// Every expectation of the script must hold.
void expectHolds(const std::string& script, int expectations) {
    // The total is matched as text in the run's summary line, so it must equal the number of
    // expect lines in the script. An expectation that is skipped or not counted fails the test
    // even when the others hold. Adding or removing an expect line means changing this number too.
    auto r = runWithContent(script);
    // The whole output is attached to both checks, because the exit code alone would not tell
    // which script line went wrong.
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("all " + std::to_string(expectations) + " expectations held")) << r.output;
}

}  // namespace

// ---------------------------------------------------------------- exit codes and messages

TEST(DriverSession, AllHeldExitsZero) {
    auto r = run("load empty\nnew P DriverProbe\nexpect value DriverProbe.count == 0\nexpect exists /P\n");
    EXPECT_EQ(r.code, 0);
    // The comparison is exact, so it also proves that load, new and expectations that hold print
    // nothing. Here the script name shows as "-".
    EXPECT_EQ(r.output, "-: all 2 expectations held\n");
}

TEST(DriverSession, FailuresExitOneAndTheRunGoesOnToTheEnd) {
    auto r = run(
        "load empty\n"
        "new P DriverProbe\n"
        "expect value DriverProbe.count == 6\n"
        "set DriverProbe.count 5\n"
        "expect value DriverProbe.count == 5\n"
        "expect value DriverProbe.label != \"probe\"\n"
        "expect time >= 2\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.output, HasSubstr("line 3: FAIL value DriverProbe.count == 6: expected 6, found 0\n"));
    EXPECT_THAT(r.output, HasSubstr("line 6: FAIL value DriverProbe.label != \"probe\": expected != \"probe\", found \"probe\"\n"));
    EXPECT_THAT(r.output, HasSubstr("line 7: FAIL time >= 2: expected >= 2, found 0\n"));
    EXPECT_THAT(r.output, HasSubstr("-: 3 of 4 expectations failed\n"));
    EXPECT_THAT(r.output, testing::Not(HasSubstr("line 5")));
}

TEST(DriverSession, ScriptErrorsExitTwoNameTheLineAndStop) {
    // The message is matched as a substring, so it may be cut short where the rest is a long list,
    // such as the names of a component's fields or methods. The text "(parsed)" is not a message
    // but marks a line that must be accepted.
    struct Case {
        std::string script;
        std::string message;
    };
    const std::string scene = "load DriverMain\n";
    // The cases run from unknown commands through target lookup, calls, writes and comparisons to
    // loading. They rely on the fixture's contents: three DriverTarget components of which two are
    // on active objects tagged Enemy, a count of 7, three numbers, and three scenes in the build
    // list.
    const Case cases[] = {
        {scene + "explode now\nexpect time == 99\n", "line 2: error: unknown command \"explode\""},
        {scene + "step dt\n", "line 2: error: missing the step after dt"},
        {scene + "get value Nobody.field\n",
         "line 2: error: unknown target \"Nobody.field\": there is no component type named \"Nobody\""},
        {scene + "show /Nowhere\n", "line 2: error: unknown target \"/Nowhere\": no object named \"Nowhere\" at the scene root"},
        {scene + "show /Probe/Leg\n", "line 2: error: unknown target \"/Probe/Leg\": /Probe has no child named \"Leg\""},
        {scene + "get value DriverTarget.hits\n",
         "line 2: error: ambiguous target \"DriverTarget.hits\": there are 3 DriverTarget components (pick one with "
         "DriverTarget[i])"},
        {scene + "get value DriverTarget[7]\n",
         "line 2: error: unknown target \"DriverTarget[7]\": there are 3 DriverTarget components, so no DriverTarget[7]"},
        {scene + "get value tag:Enemy\n", "line 2: error: ambiguous target \"tag:Enemy\": 2 active objects are tagged \"Enemy\""},
        {scene + "get value DriverProbe.health\n",
         "line 2: error: unknown target \"DriverProbe.health\": DriverProbe has no field \"health\" (its fields: enabled, flag, "},
        {scene + "get value DriverProbe.stats.bonus\n", "\"stats\" has no field \"bonus\""},
        {scene + "get value DriverProbe.numbers[3]\n", "index 3 is past the end of \"numbers\" (length 3)"},
        {scene + "get value DriverProbe.count[0]\n", "\"count\" is a whole-number field, not a list"},
        {scene + "get value $nothing\n", "$nothing was never set"},
        {scene + "get value static Nope.x\n", "there is no registered static class \"Nope\""},
        {scene + "get value static DriverStatics.nope\n", "DriverStatics has no static field or property \"nope\""},
        {scene + "get value DriverProbe.targets[2].name\n", "the reference is empty"},
        {scene + "get value /Probe:parent\n", "/Probe is at the scene root"},
        {scene + "get value /Probe:child(5)\n", "/Probe has 2 children, so no :child(5)"},
        {scene + "get value /Probe#DriverTarget\n", "/Probe has no DriverTarget"},
        {scene + "get value /World.label\n", "no component of /World has a field \"label\""},
        {scene + "get value /Probe.enabled\n", "(parsed)"},
        {scene + "call DriverProbe.jump\n", "DriverProbe has no method \"jump\" (its methods: "},
        {scene + "call DriverProbe.add\n", "\"DriverProbe.add\" takes 1 argument(s): add(int), given 0"},
        {scene + "call DriverProbe.add 1.5\n", "argument 1 of add(int) must be a whole number, not 1.5"},
        {scene + "call DriverProbe.place 1\n", "argument 1 of place(vector) must be a vector (x, y, z), not 1"},
        {scene + "call DriverProbe.hitPartner /World\n", "needs DriverTarget, and /World has none"},
        {scene + "set DriverProbe.count many\n", "cannot set \"DriverProbe.count\" (a whole-number field) to many: expected a whole number"},
        {scene + "set DriverProbe.speed 1e39\n",
         "cannot set \"DriverProbe.speed\" (a number field) to 1e39: the number is out of range"},
        {scene + "set DriverProbe.mode Sprinting\n", "expected one of Idle, Running, Done"},
        {scene + "set DriverProbe.weights.length 4\n", "this list has a fixed length"},
        {scene + "set DriverProbe.partner /World\n", "needs DriverTarget, and /World has none"},
        {scene + "set DriverProbe 3\n", "set writes a field or a registered static; \"DriverProbe\" is not a field"},
        {scene + "expect value DriverProbe.mode == Sprinting\n", "Sprinting is not a value of driver::testkit::ProbeMode"},
        {scene + "expect value DriverProbe.count == \"seven\"\n", "cannot compare a whole number with \"seven\": expected a number"},
        {scene + "expect value DriverProbe.offset < (1, 2, 3)\n", "cannot compare a vector"},
        {scene + "expect value DriverProbe.count\n", "gives 7, not a yes/no value"},
        {scene + "expect value DriverProbe.stats == 1\n", "cannot compare a structure as a whole"},
        {scene + "new X NoSuchType\n", "there is no component type named \"NoSuchType\""},
        {scene + "load Nowhere\n", "there is no scene \"Nowhere\" in the build list (scenes: DriverMain, DriverSecond, DriverBroken)"},
        {scene + "load #9\n", "there is no scene #9 in the build list (it has 3)"},
        {scene + "load DriverBroken\n",
         "line 2: error: driver_content/driver_broken.json: /Bad: DriverProbe.nosuch: unknown field"},
        {scene + "enabled /Probe\n", "unknown command \"enabled\""},
        {scene + "expect enabled /Probe == true\n", "enabled needs a component"},
        {scene + "get count type Nothing\n", "there is no component type named \"Nothing\""},
        {scene + "content /no/such/folder\n",
         "line 2: error: /no/such/folder/build.json: cannot read the file (no folder /no/such/folder)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // The added line is a tripwire. The time never reaches 12345 in these scripts, so if the
        // line runs it fails and prints its own text, number included. It also gives the accepted
        // case a failure that can be told apart from an error.
        auto r = runWithContent(c.script + "expect time == 12345\n");
        // For an accepted line the script goes on to the added expectation, which fails. That
        // gives exit code 1, where a rejected line would have given 2.
        if (c.message == "(parsed)") {
            // Not an error: the case only shows the line is accepted.
            EXPECT_EQ(r.code, 1) << r.output;
            continue;
        }
        EXPECT_EQ(r.code, 2) << r.output;
        EXPECT_THAT(r.output, HasSubstr(c.message));
        // Besides the message at the faulty line, the closing summary has to say that the run was
        // cut short, so a partial run can't be read as a complete one.
        EXPECT_THAT(r.output, HasSubstr("stopped by the error on line"));
        // Nothing after the error ran.
        EXPECT_THAT(r.output, testing::Not(HasSubstr("12345")));
    }
}

// The same bad folder is given to both runs. It does no harm to a script that builds its scene
// with load empty and new, and becomes an error only when a load needs the build list.
TEST(DriverSession, AnUnloadableContentFolderIsReportedWhenAScriptLoadsFromIt) {
    driver::DriverOptions options;
    options.contentDir = "/no/such/content";
    auto ok = run("load empty\nnew P DriverProbe\nexpect exists DriverProbe\n", options);
    EXPECT_EQ(ok.code, 0) << ok.output;
    // Loading by index needs the build list just as loading by name does, so the folder's problem
    // surfaces here, at the line that first depends on it, with exit code 2.
    auto bad = run("load #0\n", options);
    EXPECT_EQ(bad.code, 2);
    EXPECT_THAT(bad.output, HasSubstr("line 1: error: the content folder has no usable build list: "));
}

// ---------------------------------------------------------------- fields and references

TEST(DriverSession, FieldsOfEveryKindReadAsTheSceneSetThem) {
    // Number comparison has a small tolerance: for a field of 2.5, 2.50009 counts as equal and
    // 2.5002 does not. Text may be quoted or bare, object references compare with a path, and
    // component references with path#Type. DriverProbe alone is enough as a target because the
    // scene holds just one.
    expectHolds(R"(load DriverMain
expect value DriverProbe.enabled == true
expect value DriverProbe.flag == true
expect value DriverProbe.count == 7
expect value DriverProbe.speed == 2.5
expect value DriverProbe.speed == 2.50009
expect value DriverProbe.speed != 2.5002
expect value DriverProbe.precise == 0.125
expect value DriverProbe.label == "main"
expect value DriverProbe.label == main
expect value DriverProbe.size == (4, 5)
expect value DriverProbe.offset == (1, -2, 3.5)
expect value DriverProbe.turn == (0, 0, 0, 1)
expect value DriverProbe.tint == (1, 0, 0, 1)
expect value DriverProbe.mode == Running
expect value DriverProbe.target == /World/Enemy
expect value DriverProbe.partner == /World/Enemy2#DriverTarget
expect value DriverProbe.prefab != null
expect value DriverProbe.asset == null
expect value DriverProbe.numbers.length == 3
expect value DriverProbe.numbers[2] == 3
expect value DriverProbe.weights[0] == 0.25
expect value DriverProbe.targets[0] == /World
expect value DriverProbe.targets[2] == null
expect value DriverProbe.stats.level == 2
expect value DriverProbe.stats.title == "stage"
expect value DriverProbe.stats.offset == (0, 1, 0)
expect value DriverProbe.history.length == 2
expect value DriverProbe.history[1].level == 3
expect value DriverProbe.onFire.length == 2
expect value DriverProbe.onFire[0].method == "setLevel"
expect value DriverProbe.onFire[0].argument == 4
expect value DriverProbe.onFire[1].target == /World/Enemy#DriverTarget
)",
                32);
}

// No expectation is made here, so the exit code shows only that every get was understood. The
// printed form depends on the kind of value, and the checks below pin one form for each.
TEST(DriverSession, GetPrintsValues) {
    auto r = runWithContent(R"(load DriverMain
get value DriverProbe.label
get value DriverProbe.weights
get value DriverProbe.stats
get value DriverProbe.mode
get value DriverProbe.partner
get value DriverProbe.targets
get value /Probe/Arm
get value static DriverStatics.title
)");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("value DriverProbe.label = \"main\"\n"));
    EXPECT_THAT(r.output, HasSubstr("value DriverProbe.weights = [0.25, 0.5, 1]\n"));
    // A structure prints its fields by name inside braces, with nested text still quoted and
    // vectors in parentheses.
    EXPECT_THAT(r.output, HasSubstr("value DriverProbe.stats = {level: 2, score: 1.5, title: \"stage\", offset: (0, 1, 0)}\n"));
    EXPECT_THAT(r.output, HasSubstr("value DriverProbe.mode = Running\n"));
    // A component reference prints as its type and the path of its object, while an object
    // reference prints as the bare path. This keeps the two apart in the output.
    EXPECT_THAT(r.output, HasSubstr("value DriverProbe.partner = DriverTarget on /World/Enemy2\n"));
    EXPECT_THAT(r.output, HasSubstr("value DriverProbe.targets = [/World, /World/Enemy, null]\n"));
    EXPECT_THAT(r.output, HasSubstr("value /Probe/Arm = /Probe/Arm\n"));
    EXPECT_THAT(r.output, HasSubstr("value static DriverStatics.title = \"statics\"\n"));
}

// All the writes come before the reads, so a write that disturbed another field would show. Some
// values read back differently from what was written: the turn (0, 0, 2, 0) comes back at unit
// length as (0, 0, 1, 0), and a tint given as three numbers gets 1 as its fourth. Growing numbers
// from 3 to 5 entries leaves index 3 at 0. The final fire shows that the edited argument 9 is the
// one passed on, not the scene's 4.
TEST(DriverSession, SetWritesEveryKind) {
    expectHolds(R"(load DriverMain
set DriverProbe.flag false
set DriverProbe.count -3
set DriverProbe.speed 0.1
set DriverProbe.precise 1e-3
set DriverProbe.label "two words \"quoted\""
set DriverProbe.size (1, 1)
set DriverProbe.offset (7, 8, 9)
set DriverProbe.turn (0, 0, 2, 0)
set DriverProbe.tint (0, 1, 0)
set DriverProbe.mode Done
set DriverProbe.target /Probe/Arm
set DriverProbe.partner /World/Enemy
set DriverProbe.prefab null
set DriverProbe.numbers.length 5
set DriverProbe.numbers[4] 44
set DriverProbe.targets[2] /World/Enemy2
set DriverProbe.stats.title "changed"
set DriverProbe.history[0].offset (1, 2, 3)
set DriverProbe.onFire[0].argument 9
expect value DriverProbe.flag == false
expect value DriverProbe.count == -3
expect value DriverProbe.speed == 0.1
expect value DriverProbe.precise == 0.001
expect value DriverProbe.label == "two words \"quoted\""
expect value DriverProbe.size == (1, 1)
expect value DriverProbe.offset == (7, 8, 9)
expect value DriverProbe.turn == (0, 0, 1, 0)
expect value DriverProbe.tint == (0, 1, 0, 1)
expect value DriverProbe.mode == Done
expect value DriverProbe.target == /Probe/Arm
expect value DriverProbe.partner.label == "enemy"
expect value DriverProbe.prefab == null
expect value DriverProbe.numbers.length == 5
expect value DriverProbe.numbers[3] == 0
expect value DriverProbe.numbers[4] == 44
expect value DriverProbe.targets[2] == /World/Enemy2
expect value DriverProbe.stats.title == changed
expect value DriverProbe.history[0].offset == (1, 2, 3)
call DriverProbe.fire
expect value DriverProbe.stats.level == 9
)",
                20);
}

// Loading the scene already runs one frame, so frames starts at 1. Three steps while disabled
// leave it there, and two steps after enabling bring it to 3. A write that only changed the stored
// flag would let the disabled probe keep counting.
TEST(DriverSession, EnabledWritesGoThroughTheEngine) {
    expectHolds(R"(load DriverMain
set DriverProbe.enabled false
step 3
expect value DriverProbe.frames == 1
expect enabled DriverProbe == false
set /Probe#DriverProbe.enabled true
step 2
expect value DriverProbe.frames == 3
expect enabled /Probe#DriverProbe == true
)",
                4);
}

// The counter is set to 10 and bump adds 5, so both the result and the field must read 15. Probe
// yields the live component, so a write through it must show up when the same field is read by way
// of the scene. The last line puts the counter back to 0.
TEST(DriverSession, StaticsReadWriteAndProperties) {
    expectHolds(R"(load DriverMain
set static DriverStatics.counter 10
set static DriverStatics.armed true
expect value static DriverStatics.counter == 10
expect value static DriverStatics.armed == true
call static DriverStatics.bump 5
expect result == 15
expect value static DriverStatics.counter == 15
expect value static DriverStatics.Probe == /Probe#DriverProbe
expect value static DriverStatics.Probe.label == "main"
set static DriverStatics.Probe.label "through a property"
expect value DriverProbe.label == "through a property"
set static DriverStatics.counter 0
)",
                7);
}

// ---------------------------------------------------------------- targets

TEST(DriverSession, TargetForms) {
    // DriverTarget[i] also counts components on inactive objects, which is why the sleeper has
    // index 2, while tag: looks at active objects alone. A path can go on through references, as
    // in partner:parent:child(0), which goes from Enemy2 up to World and down to Enemy. A kept
    // number is a copy: $count stays 7 after the field becomes 1. A kept object can still be
    // followed to its fields and parent.
    expectHolds(R"(load DriverMain
expect value DriverTarget[0].label == "enemy"
expect value DriverTarget[1].label == "enemy2"
expect value DriverTarget[2].label == "sleeper"
expect value /World/Enemy#DriverTarget.label == "enemy"
expect value /World/Enemy.label == "enemy"
expect value tag:Enemy[1].label == "enemy2"
expect value tag:Player.count == 7
expect value /Probe/Arm/Hand:parent:parent.label == "main"
expect value /Probe:child(0):child(0) == /Probe/Arm/Hand
expect value /Probe/"Spare Part" == /Probe:child(1)
expect value DriverProbe.target.label == "enemy"
expect value DriverProbe.targets[1].label == "enemy"
expect value DriverProbe.targets[1]:parent == /World
expect value DriverProbe.partner:parent:child(0)#DriverTarget == DriverTarget[0]
expect value DriverProbe.partner.label == "enemy2"
keep enemy /World/Enemy
keep count DriverProbe.count
set DriverProbe.count 1
expect value $count == 7
expect value $enemy.label == "enemy"
expect value $enemy:parent == /World
)",
                18);
}

// With exists, a target that can't be resolved answers false, where other commands stop with an
// error for the same path or index. Destruction is deferred: right after destroySelf the kept
// object still exists, and it takes the next step to remove it. Moving that step would change both
// answers.
TEST(DriverSession, ExistsAnswersFalseForWhatIsGone) {
    expectHolds(R"(load DriverMain
keep bullet /Probe
expect exists /Probe
expect exists $bullet
expect exists /Nowhere == false
expect exists DriverProbe.targets[2] == false
expect exists DriverProbe.targets[1]
expect exists DriverTarget[9] == false
expect exists /Probe:child(9) == false
call DriverProbe.destroySelf
expect exists $bullet
step
expect exists $bullet == false
expect exists /Probe == false
expect exists DriverProbe == false
)",
                11);
}

// The query activeSelf reads an object's own switch, while active also needs every parent to be
// on. After /Probe is hidden, its spare part is on by itself but not active. Tag counts skip
// inactive objects, so Player drops to 0 and Enemy rises from 2 to 3 once the sleeper is shown. A
// hidden object can still be found by its component, as show DriverProbe needs.
TEST(DriverSession, ActiveShowAndHide) {
    expectHolds(R"(load DriverMain
expect active /Probe/"Spare Part" == false
expect activeSelf /Probe/"Spare Part" == false
show /Probe/"Spare Part"
expect active /Probe/"Spare Part"
hide /Probe
expect activeSelf /Probe/"Spare Part"
expect active /Probe/"Spare Part" == false
expect active /Probe == false
expect count tag Player == 0
show DriverProbe
expect count tag Player == 1
expect count tag Enemy == 2
show /World/Sleeper
expect count tag Enemy == 3
expect value tag:Enemy[2].label == "sleeper"
)",
                11);
}

// The expected rotation is a quarter turn about y. It is given twice with opposite signs because a
// quaternion and its negative stand for the same rotation, so both must match. The last lines
// check that a move made by a method call is visible at once, without a step.
TEST(DriverSession, TransformQueries) {
    expectHolds(R"(load DriverMain
expect position /Probe == (1, 2, 3)
expect position /Probe/Arm == (1, 4, 3)
expect rotation /Probe == (0, 0.7071068, 0, 0.7071068)
expect rotation /Probe == (0, -0.7071068, 0, -0.7071068)
expect scale /Probe == (2, 2, 2)
expect scale /Probe/Arm == (1, 1, 1)
call DriverProbe.place (5, 0, -1)
expect position DriverProbe == (5, 0, -1)
)",
                7);
}

// ---------------------------------------------------------------- calls, delayed calls, routines

TEST(DriverSession, CallsPassEveryArgumentKindAndPrintTheResult) {
    // The results build on each other, so the order matters. Adding 3 to the scene's count of 7
    // gives 10. An object passed where a DriverTarget is needed is turned into its component. The
    // first hit on Enemy comes through hitPartner DriverTarget[0], so the direct hit of 4
    // afterwards returns 1 + 4 = 5.
    auto r = runWithContent(R"(load DriverMain
call DriverProbe.add 3
expect result == 10
call DriverProbe.half 5
expect result == 2.5
call DriverProbe.greet "Twin Form"
expect result == "Hello, Twin Form"
call DriverProbe.greet bare
expect result == "Hello, bare"
call DriverProbe.isReady
expect result == true
call DriverProbe.place (1, 2, 3)
expect result == none
call DriverProbe.aim /Probe/Arm/Hand
expect value DriverProbe.target == /Probe/Arm/Hand
call DriverProbe.hitPartner /World/Enemy2
expect result == 1
call DriverProbe.hitPartner DriverTarget[0]
call /World/Enemy.hit 4
expect result == 5
call DriverProbe.aim null
expect value DriverProbe.target == null
)");
    EXPECT_EQ(r.code, 0) << r.output;
    // Each call prints its target, the arguments as written and the result after an arrow. A
    // method that returns nothing shows none, which is also what expect result compares with.
    EXPECT_THAT(r.output, HasSubstr("DriverProbe.add 3 -> 10\n"));
    EXPECT_THAT(r.output, HasSubstr("DriverProbe.greet \"Twin Form\" -> \"Hello, Twin Form\"\n"));
    EXPECT_THAT(r.output, HasSubstr("DriverProbe.place (1, 2, 3) -> none\n"));
    EXPECT_THAT(r.output, HasSubstr("all 10 expectations held"));
}

// When the target is an object, the method name picks the component. Here only DriverTarget offers
// hit, so the call goes through although the object carries two components.
TEST(DriverSession, CallOnAnObjectFindsTheOneComponentWithTheMethod) {
    auto ok = run("load empty\nnew Both DriverProbe DriverTarget\ncall /Both.hit 2\nexpect result == 2\n");
    EXPECT_EQ(ok.code, 0) << ok.output;
    // Two components of the same type both have ping, so there is nothing to choose by and the
    // script stops with exit code 2 instead of calling the first one.
    auto ambiguous = run("load empty\nnew Two DriverProbe DriverProbe\ncall /Two.ping\n");
    EXPECT_EQ(ambiguous.code, 2);
    EXPECT_THAT(ambiguous.output,
                HasSubstr("line 3: error: ambiguous call \"/Two.ping\": several components of /Two have it (DriverProbe, "
                          "DriverProbe; write /Two#Type.ping)"));
    auto none = run("load empty\nnew Empty\ncall /Empty.ping\n");
    EXPECT_EQ(none.code, 2);
    EXPECT_THAT(none.output, HasSubstr("no component of /Empty has a method \"ping\""));
}

// Clearing the target first makes fail run into an empty reference. The error ends up in the log
// with its type, component, object and method, the call's result becomes none, and the session can
// still end with exit code 0.
TEST(DriverSession, AnErrorInsideACallIsLoggedAndTheSessionGoesOn) {
    expectHolds(R"(load DriverMain
set DriverProbe.target null
call DriverProbe.fail
expect log prefix "MissingReferenceError in DriverProbe on 'Probe' during fail"
expect result == none
)",
                2);
}

// A default step is a sixtieth of a second, so a delay of 0.5 is due on the 30th step: still 0
// pings after 29, and 1 after one more. The countdown logs 3 at once, then moves on once per
// second of game time, so after 2 seconds it has reached 1 but is not done. The second mark hides
// the first countdown's lines, or the later counts would include them. With the time scale at 0,
// running 5 seconds advances nothing.
TEST(DriverSession, DelayedCallsAndRoutinesRunInGameTime) {
    expectHolds(R"(load DriverMain
call DriverProbe.later 0.5
step 29
expect value DriverProbe.pings == 0
step
expect value DriverProbe.pings == 1
expect log contains "ping 1"
call DriverProbe.laterBy 1 10
run 1
expect value DriverProbe.count == 17
mark
call DriverProbe.startCountdown
expect value DriverProbe.mode == Running
expect log order "countdown 3"
run 2 dt 0.1
expect log order "countdown 3" "countdown 2" "countdown 1"
expect log contains "countdown done" == false
run 1
expect log contains "countdown done"
expect value DriverProbe.mode == Done
mark
call DriverProbe.countdown
expect log contains "countdown 3"
timescale 0
run 5
expect log count "countdown 2" == 0
timescale 1
run 1.05
expect log count "countdown 2" == 1
)",
                13);
}

// ---------------------------------------------------------------- time and frames

TEST(DriverSession, StepsRunsAndTimeScale) {
    // Ten default steps make 10/60 = 0.1666667, and two of 0.25 make 0.6666667. The step of 1 then
    // adds only a third of a second, because a single frame's game time is capped. Run counts
    // unscaled seconds: at scale 0.5, run 2 takes 120 frames, from 17 to 137, yet moves the time
    // only from 2 to 3. At scale 0 a step leaves the time where it is.
    expectHolds(R"(load empty
new P DriverProbe
expect time == 0
step
expect value DriverProbe.frames == 1
step 9
expect value DriverProbe.frames == 10
expect time == 0.1666667
step 2 dt 0.25
expect time == 0.6666667
step dt 1
expect time == 1
run 1 dt 0.25
expect value DriverProbe.frames == 17
expect time == 2
timescale 0.5
expect timescale == 0.5
run 2
expect time == 3
expect value DriverProbe.frames == 137
timescale 0
step dt 1
expect time == 3
)",
                12);
}

// ---------------------------------------------------------------- scenes

TEST(DriverSession, LoadingScenes) {
    // Before any load the scene name is empty. A scene can be loaded by name or by its index in
    // the build list, and the empty scene belongs to no list, so its index is -1. A load replaces
    // the previous scene and runs a first frame for its objects, while an object made with new
    // gets its first frame at the next step.
    expectHolds(R"(expect scene == ""
load DriverMain
expect scene == DriverMain
expect sceneindex == 0
expect value DriverProbe.frames == 1
expect log contains "DriverProbe main started"
load #1
expect scene == "DriverSecond"
expect sceneindex == 1
expect value DriverProbe.label == "second"
expect exists /Probe == false
load empty
expect scene == "Empty"
expect sceneindex == -1
expect count type DriverProbe == 0
new Made DriverProbe DriverTarget
step
expect value /Made#DriverProbe.frames == 1
expect value /Made#DriverTarget.label == "target"
)",
                14);
}

// No content folder is set in the options, so the load can work only if the command supplies one.
// Its relative path is looked up from the script's folder.
TEST(DriverSession, ContentCommandSwitchesTheBuildList) {
    driver::DriverOptions options;
    options.scriptDir = std::string(TWINFORM_FIXTURES_DIR) + "/scenes";
    auto r = run("content driver_content\nload DriverSecond\nexpect value DriverProbe.label == second\n", options);
    EXPECT_EQ(r.code, 0) << r.output;
}

// The fire call runs the bindings stored in onFire, so the argument 4 from the scene ends up in
// stats.level and the enemy is hit too. Each spawn appends its copy to targets, growing it from 3
// entries to 4 and then 5. Both copies have the same name, so the last check proves that the
// second has a child of its own and doesn't share the first one's tip.
TEST(DriverSession, BindingsAndTemplateCopies) {
    expectHolds(R"(load DriverMain
call DriverProbe.fire
expect value DriverProbe.stats.level == 4
expect value /World/Enemy.hits == 2
expect log contains "level 4"
call DriverProbe.spawn
expect value DriverProbe.targets.length == 4
expect value DriverProbe.targets[3] == /DriverBullet
expect value /DriverBullet.label == "bullet"
expect count tag Bullet == 1
expect position /DriverBullet/Tip == (1, -2, 4.5)
call DriverProbe.spawn
expect count tag Bullet == 2
expect value DriverProbe.targets[4]:child(0) != /DriverBullet/Tip
)",
                10);
}

// ---------------------------------------------------------------- stored settings

TEST(DriverSession, StoredSettings) {
    // Stored values carry a type, and a key that was never set reads as none instead of stopping
    // the script. The last expectation is meant to fail after the clear, which is why the helper
    // that demands success is not used here.
    auto r = run(R"(prefs set Level int 3
prefs set Volume float 0.25
prefs set Name string "Twin \"Form\""
prefs set Word string plain
expect prefs Level == 3
expect prefs Volume == 0.25
expect prefs Name == "Twin \"Form\""
expect prefs Word == "plain"
expect prefs Missing == none
prefs get Level
prefs get Volume
prefs get Name
prefs get Missing
prefs clear
expect prefs Level == none
expect prefs Level == 3
)");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr("prefs \"Level\" = int 3\n"));
    EXPECT_THAT(r.output, HasSubstr("prefs \"Volume\" = float 0.25\n"));
    // The output escapes quotes inside text the way a script would write them, so the backslashes
    // are really part of the printed line.
    EXPECT_THAT(r.output, HasSubstr("prefs \"Name\" = string \"Twin \\\"Form\\\"\"\n"));
    EXPECT_THAT(r.output, HasSubstr("prefs \"Missing\" = none\n"));
    EXPECT_THAT(r.output, HasSubstr("line 16: FAIL prefs Level == 3: expected 3, found none\n"));
}

// The test keeps its own pointer to the store, so it can put in a value beforehand and look at
// what the script wrote after the session has ended.
TEST(DriverSession, TheGivenStoreIsTheOneUsed) {
    auto store = std::make_shared<engine::MemoryPrefsStore>();
    store->set("Kept", 12);
    driver::DriverOptions options;
    options.prefs = store;
    auto r = run("expect prefs Kept == 12\nprefs set Written string yes\n", options);
    EXPECT_EQ(r.code, 0) << r.output;
    auto v = store->get("Written");
    // This has to stop the test if the key is missing, because the next line reads the value
    // through v.
    ASSERT_TRUE(v);
    EXPECT_EQ(std::get<std::string>(*v), "yes");
    // The options still hold the same store, so a second session sees what the first one left. The
    // clear also removes Kept, which no script wrote.
    auto cleared = run("prefs clear\n", options);
    EXPECT_EQ(cleared.code, 0);
    EXPECT_FALSE(store->get("Kept"));
}

// ---------------------------------------------------------------- platform facts

TEST(DriverSession, PlatformNetworkInstalledAndSeed) {
    // The answers are read through DriverStatics, so the checks show what game code sees, not just
    // what the driver stored. The installed command replaces the whole list each time, so giving
    // no names empties it and the last lookup is false again.
    expectHolds(R"(expect value static DriverStatics.Platform == "desktop"
platform android
expect value static DriverStatics.Platform == "android"
platform desktop
expect value static DriverStatics.Platform == "desktop"
expect value static DriverStatics.Online == true
network offline
expect value static DriverStatics.Online == false
network online
expect value static DriverStatics.Online == true
call static DriverStatics.installed com.plomara.game
expect result == false
installed com.plomara.game com.other
call static DriverStatics.installed com.plomara.game
expect result == true
installed
call static DriverStatics.installed com.plomara.game
expect result == false
)",
                9);
    // The same seed gives the same numbers.
    auto rolls = run("seed 7\ncall static DriverStatics.roll 1000000\nseed 7\ncall static DriverStatics.roll 1000000\n"
                     "seed 8\ncall static DriverStatics.roll 1000000\n");
    // The seed command prints nothing, so the output's first three lines are the three rolls, for
    // seeds 7, 7 and 8 in that order. Their text is the same up to the number, so comparing whole
    // lines compares the rolls. A command that started to print would shift them.
    std::istringstream lines(rolls.output);
    std::string a, b, c;
    std::getline(lines, a);
    std::getline(lines, b);
    std::getline(lines, c);
    EXPECT_THAT(a, HasSubstr("static DriverStatics.roll 1000000 -> "));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// These options do the same as the platform and network commands, but they must be in force before
// the first script line runs.
TEST(DriverSession, OptionsSetTheStartingFacts) {
    driver::DriverOptions options;
    options.platform = engine::RuntimePlatform::Android;
    options.offline = true;
    auto r = run(
        "expect value static DriverStatics.Platform == android\nexpect value static DriverStatics.Online == false\n",
        options);
    EXPECT_EQ(r.code, 0) << r.output;
}

// ---------------------------------------------------------------- records: log, events, ad calls, links, quit

TEST(DriverSession, LogQueriesSeeWholeLinesSinceTheMark) {
    // A log search with contains, count or order wants the whole line, so "first" doesn't match
    // "first line"; only prefix accepts a beginning. Naming normal or error limits the search to
    // that kind. After the mark, earlier lines no longer count, so the two new ones give a count
    // of 2 and not 3.
    auto r = runWithContent(R"(load DriverMain
call DriverProbe.logLine "first line"
call DriverProbe.logError "bad thing happened"
expect log contains "first line"
expect log contains normal "first line"
expect log contains error "first line" == false
expect log contains error "bad thing happened"
expect log contains "first" == false
expect log prefix "bad thing"
expect log count "first line" == 1
expect log order "first line" "bad thing happened"
expect log order "bad thing happened" "first line" == false
mark
expect log contains "first line" == false
call DriverProbe.logLine "first line"
call DriverProbe.logLine "first line"
expect log count "first line" == 2
log
expect log contains "never logged"
)");
    EXPECT_EQ(r.code, 1) << r.output;
    // A failed log expectation lists the lines it searched. Only the two written after the mark
    // appear, which shows that the failure report follows the mark as well.
    EXPECT_THAT(r.output, HasSubstr("line 19: FAIL log contains \"never logged\": expected true, found false\n"
                                    "    | first line\n"
                                    "    | first line\n"));
    // `log` prints what came since the last `log`, error lines marked.
    EXPECT_THAT(r.output, HasSubstr("DriverProbe main started\nfirst line\n[error] bad thing happened\nfirst line\nfirst line\n"));
    EXPECT_THAT(r.output, HasSubstr("1 of 12 expectations failed"));
}

// Events, ad calls and opened links are separate records that share the rules of the log: count
// wants the full text, so "ShowInterstitial" finds 0 where "ShowInterstitial 3" finds 2, and a
// mark makes all three read as empty. Quitting is only recorded. The step after it still runs a
// frame, taking frames from 1 to 2.
TEST(DriverSession, EventsAdCallsLinksAndQuit) {
    expectHolds(R"(load DriverMain
expect events last == none
expect adcalls last == none
expect opened == none
expect opened count == 0
expect quit == false
call DriverProbe.sendEvent "NativeAd_OnScene3"
call DriverProbe.sendEvent "Open_level 2"
call DriverProbe.adCall "ShowInterstitial 3"
call DriverProbe.adCall "HideBanner"
call DriverProbe.adCall "ShowInterstitial 3"
call DriverProbe.openLink "https://example.com/app"
expect events last == "Open_level 2"
expect events count "NativeAd_OnScene3" == 1
expect adcalls last == "ShowInterstitial 3"
expect adcalls count "ShowInterstitial 3" == 2
expect adcalls count "ShowInterstitial" == 0
expect opened == "https://example.com/app"
expect opened count == 1
mark
expect events count "NativeAd_OnScene3" == 0
expect adcalls last == none
expect opened count == 0
call DriverProbe.quitGame
expect quit == true
step
expect value DriverProbe.frames == 2
)",
                17);
    // The engine's own list still holds the link after the mark and after the session's end, so
    // the mark changes what the script's queries see and not the engine's record.
    EXPECT_TRUE(engine::Application::openedLinks().size() >= 1);
}

TEST(DriverSession, ASessionStartsFromAFreshState) {
    // What one session recorded is gone in the next.
    run("load empty\nnew P DriverProbe\ncall DriverProbe.quitGame\ncall DriverProbe.adCall x\nprefs set A int 1\n");
    // No store is passed to either run, so each gets its own settings and A is gone. A store given
    // through the options would have kept it.
    expectHolds("expect quit == false\nexpect adcalls count x == 0\nexpect prefs A == none\n", 3);
}

// The right side may be a query too, and it is worked out when the line runs. With a count of 7
// and a length of 3, the greater-than line holds and the less-than line fails. The message shows
// the right side's value first and then the query it came from.
TEST(DriverSession, ComparingTwoQueries) {
    auto r = runWithContent(R"(load DriverMain
expect value DriverTarget[0].hits == value DriverTarget[1].hits
expect value DriverProbe.count > value DriverProbe.numbers.length
expect value DriverProbe.count < value DriverProbe.numbers.length
)");
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.output, HasSubstr("line 4: FAIL value DriverProbe.count < value DriverProbe.numbers.length: expected < 3 "
                                    "(value DriverProbe.numbers.length), found 7\n"));
}

// ---------------------------------------------------------------- input, UI and physics

TEST(DriverSession, WidgetQueriesReadTextFillInteractableAndSliderValue) {
    // The widgets are made by new alone, so no content folder is needed. These queries take either
    // the object or its component. On an object with a slider, value gives the slider's number,
    // whereas on a plain object it gives the object itself.
    expectHolds(R"(load empty
new Label Text
new Bar Image
new Play Button
new Volume Slider
set /Label.text "Twinform"
set /Bar.fillAmount 0.25
set /Volume.value 0.75
set /Play.interactable false
expect text /Label == "Twinform"
expect text /Label#Text == "Twinform"
expect fill /Bar == 0.25
expect interactable /Play == false
expect value /Volume == 0.75
expect value /Volume#Slider == 0.75
)",
                6);
}

// The ball brings a second DriverProbe into the scene, so it has to be addressed by path. A
// collision is delivered to both sides: the count rises on Enemy2 and on the ball, and each logs
// the other's name. The last line swaps the roles to reach the collider check.
TEST(DriverSession, TriggerAndCollideDeliverToComponents) {
    auto r = runWithContent(R"(load DriverMain
new Ball SphereCollider DriverProbe
trigger /Ball /World/Enemy
expect value /World/Enemy.triggers == 1
collide /Ball /World/Enemy2
expect value /World/Enemy2.collisions == 1
expect value /Ball#DriverProbe.collisions == 1
expect log contains "enemy2 hit by Ball"
expect log contains "probe collided with Enemy2"
trigger /World/Enemy2 /Ball
)");
    EXPECT_EQ(r.code, 2) << r.output;
    // The first object named is the one that enters, and it needs a collider. Enemy2 has none,
    // although it could be the second object in the collide above.
    EXPECT_THAT(r.output, HasSubstr("line 10: error: trigger: /World/Enemy2 has no collider to enter /Ball with"));
    EXPECT_THAT(r.output, HasSubstr("(5 expectations checked, 0 failed)"));
}
