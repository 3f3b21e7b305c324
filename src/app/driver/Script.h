#pragma once
// The automation driver's script language: one command per line, parsed into plain structures before anything
// runs. Parsing never touches the world, so it is safe to feed it anything (the fuzz target does).
//
//     load #0
//     step 10 dt 0.02
//     tap /Canvas/Play
//     expect text /Canvas/Title == "Twinform"
//
// Strings are written in double quotes with \" \\ and \n (engine::quote); vectors as (x, y, z); numbers as the
// engine reads them (engine::parseNumber); everything else is a bare word.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace driver {

// A script or scene error: the session stops and exits with code 2.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---------------------------------------------------------------- targets

// One step after the start of a target: ".field", "[i]", ":child(i)", ":parent", "#Type".
// ".length" is parsed as a field step named "length"; resolution decides whether it means a list's length.
struct TargetStep {
    enum class Kind { Field, Index, Child, Parent, Component };
    Kind kind = Kind::Field;
    std::string name;  // field or component type name
    int index = 0;     // Index, Child
};

// Where a target starts.
struct TargetBase {
    enum class Kind {
        Type,      // Type or Type[i]: a component of that type in the loaded scenes
        Static,    // static Class.member
        Path,      // /Path/To/Object from the scene root
        Tag,       // tag:TAG or tag:TAG[i]: an active object with that tag
        Variable,  // $NAME, remembered by `keep`
    };
    Kind kind = Kind::Type;
    std::string name;                   // type, static class, tag or variable name
    std::string member;                 // Static: the field or property after the class name
    std::vector<std::string> segments;  // Path
    std::optional<int> index;           // Type[i], tag:TAG[i]
};

struct Target {
    TargetBase base;
    std::vector<TargetStep> steps;
    std::string text;  // as written, for messages
};

// ---------------------------------------------------------------- values

// A value as written. What it means (a number, an enumeration name, a target) depends on where it goes: the
// field it is written to, the parameter it is passed as, or the value it is compared with.
struct Literal {
    enum class Kind { String, Vector, Word };
    Kind kind = Kind::Word;
    std::string text;              // String: the unescaped text; Word: the word(s) as written
    std::vector<double> numbers;   // Vector
    std::string source;            // as written
};

// ---------------------------------------------------------------- queries

enum class QueryKind {
    Value, Active, ActiveSelf, Enabled, Exists, Text, Fill, Interactable, Position, Rotation, Scale,
    Prefs, TimeScale, Time, Scene, SceneIndex, CountTag, CountType, Cursor, Quit, Result,
    Opened, OpenedCount, EventsLast, EventsCount, AdCallsLast, AdCallsCount, SoundsCount, SoundsLast,
    SoundsPlaying, SoundsPaused, SoundsStolen, SoundsGain, SoundsPan,
    LogContains, LogCount, LogPrefix, LogOrder,
};

enum class LogLevelFilter { Any, Normal, Error };

struct Query {
    QueryKind kind = QueryKind::Value;
    std::optional<Target> target;
    std::vector<std::string> texts;  // prefs key, tag, type, event/call name, log texts
    LogLevelFilter level = LogLevelFilter::Any;
    std::string text;  // as written
};

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge };
const char* opText(CompareOp op);

// ---------------------------------------------------------------- commands

enum class CommandKind {
    Seed, Platform, Network, Installed, PrefsClear, PrefsSet, PrefsGet, Load, LoadIndex, LoadEmpty, New,
    Show, Hide, Step, Run, TimeScale, Tap, Press, Release, ButtonDown, ButtonUp, KeyDown, KeyUp, MouseDown,
    MouseUp, Trigger, Collide, Call, Get, Set, Keep, Mark, Expect, Log,
    WaitWeb,  // wait web [STEP]: frames of STEP seconds until no web request is in flight
    Content,  // content DIR: use another content folder's build list (driver self-tests, content checks)
};

enum class PrefType { Int, Float, String };

struct Command {
    CommandKind kind = CommandKind::Mark;
    int line = 0;
    std::string source;  // the line as written

    std::vector<std::string> words;  // IDs, type names, scene/object/button/key names
    std::vector<Target> targets;     // TARGET arguments (call: the target the method is looked up on)
    std::string method;              // call
    std::vector<Literal> args;       // call arguments; set, prefs set: the value (one)

    std::uint64_t seed = 0;
    bool flag = false;  // platform android, network online
    long long count = 1;  // step N, load #INDEX, key/mouse code
    double seconds = 0;   // run SECONDS, timescale VALUE
    double dt = 1.0 / 60.0;
    PrefType prefType = PrefType::Int;

    std::optional<Query> query;  // get, expect
    bool hasOp = false;          // expect without an operator: a yes/no query that must hold
    CompareOp op = CompareOp::Eq;
    std::optional<Query> rhsQuery;
    std::optional<Literal> rhsLiteral;
};

// Parses one line; none for a blank line or a comment. Throws ScriptError (without the line number).
std::optional<Command> parseLine(std::string_view line, int lineNumber);

// Parses a TARGET written on its own (a value that names an object or component).
Target parseTarget(std::string_view text);

}  // namespace driver
