// The driver's script parser: what each command, target and query form parses to, and the messages of
// malformed lines.

#include <gtest/gtest.h>

#include "app/driver/Script.h"
#include "platform/engine/core/Value.h"

using driver::Command;
using driver::CommandKind;
using driver::Literal;
using driver::QueryKind;
using driver::ScriptError;
using driver::TargetBase;
using driver::TargetStep;

namespace {

// Turns "no command" into an exception, so a test can use the result without checking it first. A
// ScriptError from the parser passes through unchanged; either way an unexpected failure ends the
// test with its message. The 1 is the line number that the command carries.
Command parse(const std::string& line) {
    auto c = driver::parseLine(line, 1);
    if (!c) throw std::runtime_error("no command in: " + line);
    return *c;
}

// Gives the parser's message as a plain string, copied before the exception goes away. A line that
// parses yields "(parsed)" instead of a failure, which lets the table of malformed lines also hold
// a line that is legal. Exceptions of other types are not caught here and fail the test.
std::string errorOf(const std::string& line) {
    try {
        driver::parseLine(line, 1);
    } catch (const ScriptError& e) {
        return e.what();
    }
    return "(parsed)";
}

}  // namespace

// The parser has three outcomes: a command, an empty result for a line with nothing to do, and a
// ScriptError. These lines must give the second, with leading blanks making no difference.
TEST(DriverParser, BlankLinesAndCommentsAreNoCommands) {
    EXPECT_FALSE(driver::parseLine("", 1));
    EXPECT_FALSE(driver::parseLine("   \t ", 1));
    EXPECT_FALSE(driver::parseLine("# a comment", 1));
    EXPECT_FALSE(driver::parseLine("   # indented comment", 1));
}

TEST(DriverParser, EveryCommandParsesToItsKind) {
    struct Case {
        const char* line;
        CommandKind kind;
    };
    // Some rows differ only in form: load takes a bare or quoted scene name, "#2" means an index,
    // and the bare word empty is a command of its own, while the quoted "empty" is an ordinary
    // scene name. A new command kind needs a row here to be covered.
    const Case cases[] = {
        {"seed 42", CommandKind::Seed},
        {"platform android", CommandKind::Platform},
        {"network offline", CommandKind::Network},
        {"installed com.a.b com.c.d", CommandKind::Installed},
        {"installed", CommandKind::Installed},
        {"prefs clear", CommandKind::PrefsClear},
        {"prefs set Level int 3", CommandKind::PrefsSet},
        {"prefs get Level", CommandKind::PrefsGet},
        {"load MainMenu", CommandKind::Load},
        {"load \"Main Menu\"", CommandKind::Load},
        {"load #2", CommandKind::LoadIndex},
        {"load empty", CommandKind::LoadEmpty},
        {"load \"empty\"", CommandKind::Load},
        {"new Thing DriverProbe DriverTarget", CommandKind::New},
        {"show /A", CommandKind::Show},
        {"hide /A/B", CommandKind::Hide},
        {"step", CommandKind::Step},
        {"step 10 dt 0.02", CommandKind::Step},
        {"run 2.5", CommandKind::Run},
        {"wait web", CommandKind::WaitWeb},
        {"wait web 0.05", CommandKind::WaitWeb},
        {"timescale 0", CommandKind::TimeScale},
        {"tap /Canvas/Play", CommandKind::Tap},
        {"press /Canvas/Play", CommandKind::Press},
        {"release /Canvas/Play", CommandKind::Release},
        {"button down Fire", CommandKind::ButtonDown},
        {"button up Fire", CommandKind::ButtonUp},
        {"key down 27", CommandKind::KeyDown},
        {"key up 27", CommandKind::KeyUp},
        {"mouse down 0", CommandKind::MouseDown},
        {"mouse up 1", CommandKind::MouseUp},
        {"trigger /Player /Zone", CommandKind::Trigger},
        {"collide /Bullet /Enemy", CommandKind::Collide},
        {"call Levels.load 3", CommandKind::Call},
        {"get time", CommandKind::Get},
        {"set Player.health 10", CommandKind::Set},
        {"keep p /Player", CommandKind::Keep},
        {"mark", CommandKind::Mark},
        {"expect time > 1", CommandKind::Expect},
        {"log", CommandKind::Log},
        {"content ../fixtures", CommandKind::Content},
    };
    for (const auto& c : cases) {
        // The rows share the same check lines, so a failure would not tell which row it belongs to
        // without this trace.
        SCOPED_TRACE(c.line);
        Command cmd = parse(c.line);
        EXPECT_EQ(cmd.kind, c.kind);
        // The source is kept exactly as written, quotes included, even where the parsed words have
        // lost them.
        EXPECT_EQ(cmd.source, c.line);
        EXPECT_EQ(cmd.line, 1);
    }
}

TEST(DriverParser, CommandArguments) {
    Command step = parse("step 10 dt 0.02");
    EXPECT_EQ(step.count, 10);
    EXPECT_DOUBLE_EQ(step.dt, 0.02);
    // Both parts of step are optional: a bare step is one frame of 1/60 second.
    Command stepDefault = parse("step");
    EXPECT_EQ(stepDefault.count, 1);
    EXPECT_DOUBLE_EQ(stepDefault.dt, 1.0 / 60.0);
    // The word dt in the place of the count is recognised as the keyword, so the count stays at
    // its default of 1.
    Command stepDtOnly = parse("step dt 0.5");
    EXPECT_EQ(stepDtOnly.count, 1);
    EXPECT_DOUBLE_EQ(stepDtOnly.dt, 0.5);
    Command run = parse("run 2.5 dt 0.1");
    EXPECT_DOUBLE_EQ(run.seconds, 2.5);
    EXPECT_DOUBLE_EQ(run.dt, 0.1);
    // This is 2^64 - 1, the largest unsigned 64-bit value. A detour through a signed integer or a
    // double could not keep it exactly.
    EXPECT_EQ(parse("seed 18446744073709551615").seed, 18446744073709551615ull);
    // One flag serves two commands: true stands for android in platform and for online in network.
    EXPECT_TRUE(parse("platform android").flag);
    EXPECT_FALSE(parse("platform desktop").flag);
    EXPECT_TRUE(parse("network online").flag);
    // The count field is shared as well: frames for step, the scene index for load, the key code
    // for key.
    EXPECT_EQ(parse("load #3").count, 3);
    EXPECT_EQ(parse("load \"Main Menu\"").words.at(0), "Main Menu");
    EXPECT_EQ(parse("key down 27").count, 27);
    EXPECT_EQ(parse("button down \"Jump Button\"").words.at(0), "Jump Button");
    // A blank separates words only outside quotes, so this line gives two names and not three.
    EXPECT_EQ(parse("installed com.a \"com.b c\"").words, (std::vector<std::string>{"com.a", "com.b c"}));
    EXPECT_EQ(parse("new \"Game Manager\" A B").words, (std::vector<std::string>{"Game Manager", "A", "B"}));

    // Once C++ has read its own escapes, the script line ends in "a \"b\"", and the parser then
    // turns each \" into a plain quote. The setting's name goes to words, its type to prefType and
    // its value to args.
    Command prefs = parse("prefs set \"Player Name\" string \"a \\\"b\\\"\"");
    EXPECT_EQ(prefs.words.at(0), "Player Name");
    EXPECT_EQ(prefs.prefType, driver::PrefType::String);
    EXPECT_EQ(prefs.args.at(0).text, "a \"b\"");
    EXPECT_EQ(parse("prefs set Volume float 0.5").prefType, driver::PrefType::Float);
}

TEST(DriverParser, StringsKeepTheirEscapes) {
    Command c = parse(R"(call X.say "a \"quote\", a \\ and a\nnew line")");
    ASSERT_EQ(c.args.size(), 1u);
    EXPECT_EQ(c.args[0].kind, Literal::Kind::String);
    EXPECT_EQ(c.args[0].text, "a \"quote\", a \\ and a\nnew line");
    // quote() goes the other way: it adds the outer quotes and writes a quote, a backslash and a
    // line break as escapes, so its result can be read back as a script string.
    EXPECT_EQ(engine::quote("a\"b\\c\nd"), R"("a\"b\\c\nd")");
}

TEST(DriverParser, CallSplitsTheMethodFromItsTarget) {
    // The method is what follows the last dot of the first word, and the rest of that word is the
    // target. The blanks inside the parentheses and the quotes do not split, so five arguments
    // follow: 3, true, (1, 2, 3), "x y" and $p.
    Command c = parse("call /Canvas/Levels#LevelMenu.open 3 true (1, 2, 3) \"x y\" $p");
    EXPECT_EQ(c.method, "open");
    ASSERT_EQ(c.targets.size(), 1u);
    EXPECT_EQ(c.targets[0].text, "/Canvas/Levels#LevelMenu");
    ASSERT_EQ(c.targets[0].steps.size(), 1u);
    EXPECT_EQ(c.targets[0].steps[0].kind, TargetStep::Kind::Component);
    ASSERT_EQ(c.args.size(), 5u);
    // A number argument keeps its spelling as text, whereas a vector is also broken up into its
    // numbers.
    EXPECT_EQ(c.args[0].text, "3");
    EXPECT_EQ(c.args[2].kind, Literal::Kind::Vector);
    EXPECT_EQ(c.args[2].numbers, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(c.args[3].kind, Literal::Kind::String);
    // The dollar sign stays in an argument's text; in a target it is dropped from the variable's
    // name.
    EXPECT_EQ(c.args[4].text, "$p");

    // The method is split off first, which leaves a class without a member. That is allowed for a
    // call, while a value query on "static Foo" is an error.
    Command s = parse("call static GlobalScripts.reset");
    EXPECT_EQ(s.method, "reset");
    EXPECT_EQ(s.targets[0].base.kind, TargetBase::Kind::Static);
    EXPECT_EQ(s.targets[0].base.name, "GlobalScripts");
    EXPECT_TRUE(s.targets[0].base.member.empty());
    EXPECT_EQ(s.targets[0].text, "static GlobalScripts");
}

TEST(DriverParser, TargetForms) {
    // An index right after the type belongs to the base and picks the object; later ones are
    // steps. After Spawner[2] come .waves, [1], .points and .length, which makes four steps.
    auto t = driver::parseTarget("Spawner[2].waves[1].points.length");
    EXPECT_EQ(t.base.kind, TargetBase::Kind::Type);
    EXPECT_EQ(t.base.name, "Spawner");
    EXPECT_EQ(t.base.index, 2);
    ASSERT_EQ(t.steps.size(), 4u);
    EXPECT_EQ(t.steps[0].kind, TargetStep::Kind::Field);
    EXPECT_EQ(t.steps[1].kind, TargetStep::Kind::Index);
    EXPECT_EQ(t.steps[1].index, 1);
    EXPECT_EQ(t.steps[3].name, "length");

    // A slash separates the object names, and quotes let a name hold a blank. The path ends at the
    // first colon, and the steps follow in written order: :parent, :child(1), #Text and .text.
    auto p = driver::parseTarget("/Canvas/\"Play Button\"/Label:parent:child(1)#Text.text");
    EXPECT_EQ(p.base.kind, TargetBase::Kind::Path);
    EXPECT_EQ(p.base.segments, (std::vector<std::string>{"Canvas", "Play Button", "Label"}));
    ASSERT_EQ(p.steps.size(), 4u);
    EXPECT_EQ(p.steps[0].kind, TargetStep::Kind::Parent);
    EXPECT_EQ(p.steps[1].kind, TargetStep::Kind::Child);
    EXPECT_EQ(p.steps[1].index, 1);
    EXPECT_EQ(p.steps[2].kind, TargetStep::Kind::Component);
    EXPECT_EQ(p.steps[2].name, "Text");

    auto tag = driver::parseTarget("tag:Enemy[3].health");
    EXPECT_EQ(tag.base.kind, TargetBase::Kind::Tag);
    EXPECT_EQ(tag.base.name, "Enemy");
    EXPECT_EQ(tag.base.index, 3);
    auto quotedTag = driver::parseTarget("tag:\"Main Camera\"");
    EXPECT_EQ(quotedTag.base.name, "Main Camera");
    // A missing index is kept apart from index 0, so code that uses the target can tell "none
    // given" from "the first".
    EXPECT_FALSE(quotedTag.base.index);

    auto var = driver::parseTarget("$enemy:child(0)");
    EXPECT_EQ(var.base.kind, TargetBase::Kind::Variable);
    EXPECT_EQ(var.base.name, "enemy");

    // The first name after the class goes into the base as its member; only what comes after it
    // becomes steps. Here Instance is the member and userConsent the single step.
    auto st = driver::parseTarget("static PlomaraAds.Instance.userConsent");
    EXPECT_EQ(st.base.kind, TargetBase::Kind::Static);
    EXPECT_EQ(st.base.name, "PlomaraAds");
    EXPECT_EQ(st.base.member, "Instance");
    ASSERT_EQ(st.steps.size(), 1u);
    EXPECT_EQ(st.steps[0].name, "userConsent");
}

TEST(DriverParser, QueryForms) {
    struct Case {
        const char* line;
        QueryKind kind;
        std::vector<std::string> texts;
    };
    // The texts column lists only plain words, such as a tag, a type or a log text, and without
    // their quotes. A target like Player.health is not among them, so those rows expect an empty
    // list.
    const Case cases[] = {
        {"get value Player.health", QueryKind::Value, {}},
        {"get active /A", QueryKind::Active, {}},
        {"get activeSelf /A", QueryKind::ActiveSelf, {}},
        {"get enabled /A#B", QueryKind::Enabled, {}},
        {"get exists $a", QueryKind::Exists, {}},
        {"get text /T", QueryKind::Text, {}},
        {"get fill /F", QueryKind::Fill, {}},
        {"get interactable /B", QueryKind::Interactable, {}},
        {"get position /P", QueryKind::Position, {}},
        {"get rotation /P", QueryKind::Rotation, {}},
        {"get scale /P", QueryKind::Scale, {}},
        {"get prefs \"Level Lock\"", QueryKind::Prefs, {"Level Lock"}},
        {"get timescale", QueryKind::TimeScale, {}},
        {"get time", QueryKind::Time, {}},
        {"get scene", QueryKind::Scene, {}},
        {"get sceneindex", QueryKind::SceneIndex, {}},
        {"get count tag Enemy", QueryKind::CountTag, {"Enemy"}},
        {"get count type Health", QueryKind::CountType, {"Health"}},
        {"get cursor", QueryKind::Cursor, {}},
        {"get quit", QueryKind::Quit, {}},
        {"get result", QueryKind::Result, {}},
        {"get opened", QueryKind::Opened, {}},
        {"get opened count", QueryKind::OpenedCount, {}},
        {"get events last", QueryKind::EventsLast, {}},
        {"get events count \"NativeAd_OnScene3\"", QueryKind::EventsCount, {"NativeAd_OnScene3"}},
        {"get adcalls last", QueryKind::AdCallsLast, {}},
        {"get adcalls count \"ShowInterstitial 3\"", QueryKind::AdCallsCount, {"ShowInterstitial 3"}},
        {"get sounds count", QueryKind::SoundsCount, {}},
        {"get sounds last", QueryKind::SoundsLast, {}},
        {"get log contains \"A line\"", QueryKind::LogContains, {"A line"}},
        {"get log count \"x\"", QueryKind::LogCount, {"x"}},
        {"get log prefix \"Err\"", QueryKind::LogPrefix, {"Err"}},
        {"get log order \"a\" \"b\" c", QueryKind::LogOrder, {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Command cmd = parse(c.line);
        // Fatal, because the next lines read through the query, which a command without one would
        // leave empty.
        ASSERT_TRUE(cmd.query);
        EXPECT_EQ(cmd.query->kind, c.kind);
        EXPECT_EQ(cmd.query->texts, c.texts);
        // Dropping the four characters of "get " leaves the query as it was written. Its text
        // therefore keeps the quotes that texts has lost: text is prefs "Level Lock" where texts
        // holds Level Lock.
        EXPECT_EQ(cmd.query->text, std::string(c.line).substr(4));
    }
    // The level is an optional word before the text; without it the query covers messages of any
    // level.
    EXPECT_EQ(parse("get log contains error \"x\"").query->level, driver::LogLevelFilter::Error);
    EXPECT_EQ(parse("get log contains normal \"x\"").query->level, driver::LogLevelFilter::Normal);
    EXPECT_EQ(parse("get log contains \"x\"").query->level, driver::LogLevelFilter::Any);
}

TEST(DriverParser, ExpectSides) {
    Command lit = parse("expect value Player.health >= 10");
    EXPECT_TRUE(lit.hasOp);
    EXPECT_EQ(lit.op, driver::CompareOp::Ge);
    ASSERT_TRUE(lit.rhsLiteral);
    EXPECT_EQ(lit.rhsLiteral->text, "10");

    // A right side that forms a whole query is stored as a query, so two values can be compared
    // with each other. Otherwise it becomes a literal; the checks below show where the border
    // runs.
    Command q = parse("expect value A.x == value B.y");
    ASSERT_TRUE(q.rhsQuery);
    EXPECT_EQ(q.rhsQuery->kind, QueryKind::Value);
    EXPECT_EQ(q.rhsQuery->text, "value B.y");

    // Several plain words are one text; a query word that does not make a whole query is a plain value.
    Command words = parse("expect cursor == locked hidden");
    ASSERT_TRUE(words.rhsLiteral);
    EXPECT_EQ(words.rhsLiteral->text, "locked hidden");
    Command notQuery = parse("expect text /T == value");
    // The word value begins a query but has no target after it here, so it is taken as the text to
    // compare with.
    ASSERT_TRUE(notQuery.rhsLiteral);
    EXPECT_EQ(notQuery.rhsLiteral->text, "value");

    // log order takes any number of texts, so the operator is what ends the list: == and true must
    // not end up among them.
    Command order = parse("expect log order \"a\" \"b\" == true");
    EXPECT_EQ(order.query->texts, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(order.hasOp);

    // The operator may be left out altogether, and hasOp is how the command records that.
    Command bare = parse("expect log contains \"a\"");
    EXPECT_FALSE(bare.hasOp);

    // The right side accepts the same bracketed vectors as a call argument, with blanks, fractions
    // and signs inside.
    Command vec = parse("expect position /P == (1, 2.5, -3)");
    ASSERT_TRUE(vec.rhsLiteral);
    EXPECT_EQ(vec.rhsLiteral->numbers, (std::vector<double>{1, 2.5, -3}));
}

TEST(DriverParser, MalformedLinesSayWhatIsWrong) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Each message is only a part of the full text, so the wording around it may change. Several
    // rows check rules that lie close together: an int setting refuses a quoted "3", and "wait web
    // soon" fails as no number while "wait web 0" is a number but too small. The row "expect time"
    // is the legal one: it has no operator and must parse.
    const Case cases[] = {
        {"jump", "unknown command \"jump\""},
        {"seed -1", "seed must be a whole number"},
        {"seed", "missing a seed"},
        {"platform ios", "expected \"platform android\" or \"platform desktop\""},
        {"network maybe", "expected \"network online\" or \"network offline\""},
        {"prefs set K long 3", "expected int, float or string"},
        {"prefs set K int \"3\"", "expected a number"},
        {"prefs", "expected prefs clear, prefs set or prefs get"},
        {"load", "missing scene"},
        {"load #x", "malformed scene index"},
        {"step many", "the frame count must be a whole number"},
        {"step 2 dt", "missing the step after dt"},
        {"step 2 fast", "expected \"dt SECONDS\""},
        {"run", "missing the seconds to run"},
        {"run 1 dt 0", "the step after dt must be above 0"},
        {"wait", "expected wait web [SECONDS]"},
        {"wait net", "expected wait web [SECONDS]"},
        {"wait web 0", "the frame step of wait web must be above 0"},
        {"wait web soon", "the frame step must be a number >= 0"},
        {"wait web 1 2", "unexpected"},
        {"timescale -1", "the time scale must be a number >= 0"},
        {"key press 27", "expected \"key down\" or \"key up\""},
        {"mouse down left", "the mouse button must be a whole number"},
        {"trigger /A", "missing the second target"},
        {"call Player", "call needs TARGET.METHOD"},
        {"call /A/B", "call needs TARGET.METHOD"},
        {"call Player.hit(3)", "malformed target"},
        {"set Player.health", "missing a value"},
        {"keep $p /A", "keep needs a plain name"},
        {"expect time", "(parsed)"},
        {"expect time ~ 3", "expected ==, !=, <, <=, > or >="},
        {"expect time ==", "missing a value after the operator"},
        {"expect time == 1 2", "unexpected \"2\" after the value"},
        {"expect nothing == 1", "unknown query \"nothing\""},
        {"expect count enemies == 1", "expected \"count tag TAG\" or \"count type TYPE\""},
        {"get log", "expected log contains, log count, log prefix or log order"},
        {"get log order", "log order needs at least one text"},
        {"get events", "expected \"events last\" or \"events count"},
        {"get value", "missing target"},
        {"get value A..b", "malformed target \"A..b\": expected a field name"},
        {"get value A[x]", "malformed target \"A[x]\": expected an index"},
        {"get value A[1", "expected \"]\""},
        {"get value /", "missing object name"},
        {"get value /A:sibling", "unknown step \":sibling\""},
        {"get value /A:child(x)", "expected an index"},
        {"get value 3D", "malformed target \"3D\""},
        {"get value $", "expected a name after \"$\""},
        {"get value static Foo", "expected \".member\" after the class name"},
        {"get value static", "missing Class.member after static"},
        {"call static.x", "write static Class.member, with a space after static"},
        {"show \"unterminated", "unterminated string"},
        {"call A.b \"x\\q\"", "unknown escape \"\\q\""},
        {"call A.b \"x\"y", "unexpected \"y\" after a string"},
        {"call A.b (1, 2", "unclosed \"(\""},
        {"call A.b (1, x, 3)", "\"x\" is not a number"},
        {"call A.b (1)", "it needs 2 to 4 numbers"},
        {"mark now", "unexpected \"now\""},
        {"log everything", "unexpected \"everything\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The streamed errorOf runs only when the check fails, to show the message that really
        // came.
        EXPECT_NE(errorOf(c.line).find(c.message), std::string::npos) << errorOf(c.line);
    }
}

TEST(DriverParser, Numbers) {
    double d = 0;
    EXPECT_TRUE(engine::parseNumber("1.5", d));
    EXPECT_DOUBLE_EQ(d, 1.5);
    // The exponent form is accepted: -2e-3 is -0.002.
    EXPECT_TRUE(engine::parseNumber("-2e-3", d));
    EXPECT_DOUBLE_EQ(d, -0.002);
    EXPECT_TRUE(engine::parseNumber("+4", d));
    // The C library's strtod reads inf and nan as numbers; here they must be refused, so that a
    // script cannot bring in a value that breaks comparisons.
    EXPECT_FALSE(engine::parseNumber("inf", d));
    EXPECT_FALSE(engine::parseNumber("nan", d));
    // The whole text has to be a number: a valid start such as 1.5 is not enough, and an empty
    // text is refused too.
    EXPECT_FALSE(engine::parseNumber("1.5x", d));
    EXPECT_FALSE(engine::parseNumber("", d));
    long long i = 0;
    EXPECT_TRUE(engine::parseInteger("-12", i));
    EXPECT_EQ(i, -12);
    // An integer is judged by its spelling, so 1.0 is refused although its value is whole.
    EXPECT_FALSE(engine::parseInteger("1.0", i));
    // Twenty nines are about 1e20, beyond the long long maximum of about 9.2e18. Such a number
    // must be refused, not cut down to the nearest value that fits.
    EXPECT_FALSE(engine::parseInteger("99999999999999999999", i));
}
