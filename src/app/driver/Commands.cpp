/*
 * Carries out one parsed script command at a time on a Session. executeCommand picks the action by
 * the command's kind and leaves the longer ones to the helpers above it; targets go through the
 * session's resolver to reach objects, components and fields. A command that cannot be carried out
 * throws ScriptError, while an exception from a game method run by a call is logged and the script
 * goes on. The load, step, run and wait web commands tick the world, so game time passes there.
 */
#include "app/driver/Commands.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "app/driver/Query.h"
#include "app/driver/Session.h"
#include "app/driver/Systems.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/core/Events.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/random/Random.h"
#include "platform/engine/web/WebRequest.h"
#include "platform/services/packages/PackageManager.h"

namespace driver {

using engine::Component;
using engine::GameObject;

namespace {

// Seconds of game time in the one frame that follows a scene load.
constexpr double kFrameStep = 1.0 / 60.0;
// A run longer than this many frames is a mistake in the script, not a test.
constexpr double kMaxFrames = 1e8;

// A failed load throws the world's own message before any frame runs. After a good one the scene
// is already one frame old, so a load followed by a step of 10 leaves it 11 frames in.
void loadScene(Session& s, int index) {
    engine::World& w = s.world();
    if (!w.loadNow(index)) throw ScriptError(w.lastLoadError());
    // The scene's first frame: first-frame calls and one update.
    w.tick(kFrameStep);
}

// Joins the names in build order for the error text of a load by name. An empty list gives a
// phrase that still reads well after "scenes: ".
std::string sceneNames(engine::BuildList& list) {
    std::string out;
    for (int i = 0; i < list.size(); ++i) out += (out.empty() ? "" : ", ") + list.at(i)->name;
    return out.empty() ? "none; the session has no content folder" : out;
}

// ---------------------------------------------------------------- call

struct Callee {
    // Never null in what findCallee returns: a name that is not found throws there instead.
    const engine::MethodInfo* method = nullptr;
    Component* component = nullptr;  // null for a static method
};

// Walks from the class up through its bases, so a class's own methods come before the inherited
// ones.
std::string methodList(const engine::ClassInfo& cls) {
    std::string out;
    for (const engine::ClassInfo* c = &cls; c; c = c->base)
        for (auto& [name, m] : c->methods.all()) out += (out.empty() ? "" : ", ") + m.signature();
    return out.empty() ? "none" : out;
}

// Finds the one method a call means. The target may be a static class, a component, or a whole
// object, whose components are then searched; whatever else it resolves to has no methods and
// throws.
Callee findCallee(Session& s, const Target& t, const std::string& method) {
    Node n = s.resolver().follow(s.resolver().resolve(t));
    const std::string shown = t.text + "." + method;
    Callee callee;
    switch (n.kind) {
        case Node::Kind::StaticClass: {
            callee.method = n.statics->methods.find(method);
            if (!callee.method) throw ScriptError("\"" + shown + "\": " + n.statics->name + " has no static method \"" + method + "\"");
            return callee;
        }
        case Node::Kind::Component: {
            Component* c = n.component();
            callee.component = c;
            callee.method = c->classInfo().findMethod(method);
            if (!callee.method)
                throw ScriptError("\"" + shown + "\": " + c->typeName() + " has no method \"" + method +
                                  "\" (its methods: " + methodList(c->classInfo()) + ")");
            return callee;
        }
        case Node::Kind::Object: {
            GameObject& go = s.resolver().objectOf(n);
            std::vector<Component*> found;
            // Destroyed components can still be in the object's list, so they are passed over;
            // otherwise one could be called, or make the call look ambiguous.
            for (auto& c : go.components())
                if (!c->isDestroyed() && c->classInfo().findMethod(method)) found.push_back(c.get());
            if (found.empty()) throw ScriptError("\"" + shown + "\": no component of " + go.path() + " has a method \"" + method + "\"");
            // Picking the first of several would make the call depend on the order of the
            // components, so the script has to name the type.
            if (found.size() > 1) {
                std::string types;
                for (auto* c : found) types += (types.empty() ? "" : ", ") + c->typeName();
                throw ScriptError("ambiguous call \"" + shown + "\": several components of " + go.path() +
                                  " have it (" + types + "; write " + t.text + "#Type." + method + ")");
            }
            callee.component = found.front();
            callee.method = found.front()->classInfo().findMethod(method);
            return callee;
        }
        default: throw ScriptError("\"" + shown + "\": \"" + t.text + "\" is a value, it has no methods");
    }
}

// Turns one literal into the value that parameter i takes. The caller must have checked the
// argument count, because params is indexed without a check. paramOptional and paramTargets may be
// shorter than params: a missing entry means the parameter is not optional, or has no target
// class.
engine::Value argument(Session& s, const engine::MethodInfo& m, std::size_t i, const Literal& l) {
    const std::string what = "argument " + std::to_string(i + 1) + " of " + m.signature();
    // A bare none is the absent value where the method takes one ("none" in quotes stays a text).
    if (l.kind == Literal::Kind::Word && l.text == "none" && i < m.paramOptional.size() && m.paramOptional[i])
        return engine::Value{};
    engine::Value v;
    // Filled in when the literal does not fit. It tells a number that is too large for the type
    // from a literal of the wrong kind, and the two get different messages.
    Misfit why;
    if (!s.resolver().valueFor(l, m.params[i], nullptr, i < m.paramTargets.size() ? m.paramTargets[i] : nullptr, what,
                               v, why))
        throw ScriptError(why.outOfRange ? what + " cannot be " + l.source + ": the number is out of range"
                                         : what + " must be " + why.wanted + ", not " + l.source);
    return v;
}

void call(Session& s, const Command& c) {
    const Target& t = c.targets.at(0);
    Callee callee = findCallee(s, t, c.method);
    const engine::MethodInfo& m = *callee.method;
    // Has to come before the conversion below, which looks up a parameter for each argument.
    if (c.args.size() != m.params.size())
        throw ScriptError("\"" + t.text + "." + c.method + "\" takes " + std::to_string(m.params.size()) +
                          " argument(s): " + m.signature() + ", given " + std::to_string(c.args.size()));
    // Every argument is converted before the method runs, so a bad third argument throws without
    // the game having been touched.
    std::vector<engine::Value> args;
    for (std::size_t i = 0; i < c.args.size(); ++i) args.push_back(argument(s, m, i, c.args[i]));

    // Stays an empty value when the method starts a routine or throws.
    engine::Value result;
    if (callee.component) {
        Component& comp = *callee.component;
        // The driver calls in from outside the frame, but an error inside is the game's: logged as at any
        // callback boundary, and the session goes on.
        s.world().guarded(comp, m.name.c_str(), [&] {
            // A routine is handed to the world to run on this component; the call does not wait
            // for it to end and has no result to show.
            if (m.invokeRoutine)
                s.world().startRoutine(comp, m.invokeRoutine(&comp, args), m.name);
            else
                result = m.invoke(&comp, args);
        });
    } else {
        // A routine is started on a component, and a static class has none to offer.
        if (!m.invoke) throw ScriptError("\"static " + t.text + "." + c.method + "\" is a routine; it needs a component");
        // Without a component there is nothing to pass to guarded, so the exception is caught and
        // logged here, to the same end: the script goes on.
        try {
            result = m.invoke(nullptr, args);
        } catch (const std::exception& e) {
            // Cuts the text up to the first space: "static Foo" is logged as "Foo". With no space,
            // find gives npos, adding 1 wraps to 0, and the whole text stays.
            engine::Log::error("Error in static " + t.text.substr(t.text.find(' ') + 1) + "." + m.name + ": " + e.what());
        }
    }
    // Stored after a failed call too, so that later commands do not read the result of an earlier
    // call as this one's.
    s.lastResult() = std::move(result);
    // Drops the four letters of the command word, and the loop then drops the blanks after it:
    // "call /Robot.stop" is echoed as "/Robot.stop -> " and the result.
    std::string_view shown = std::string_view(c.source).substr(4);
    while (!shown.empty() && (shown.front() == ' ' || shown.front() == '\t')) shown.remove_prefix(1);
    s.out() << shown << " -> " << s.lastResult().text() << "\n";
}

// ---------------------------------------------------------------- expect

void expect(Session& s, const Command& c) {
    // The left side is evaluated once, before the right side, and that same value is both compared
    // and reported.
    const Query& q = *c.query;
    engine::Value found = evaluateQuery(s, q);
    // Without an operator the query itself must be a yes/no value; a number or a text is refused
    // rather than taken as true.
    if (!c.hasOp) {
        if (found.kind != engine::ValueKind::Bool)
            throw ScriptError("expect " + q.text + " gives " + found.text() +
                              ", not a yes/no value: write expect " + q.text + " OP VALUE");
        // The context lines are gathered only when the expectation fails.
        s.expectation(c, found.b, q.text, "true", "false", found.b ? std::vector<std::string>{} : queryContext(s, q));
        return;
    }
    engine::Value wanted;
    std::string shown;
    // The right side is either another query, shown with its value and its text, or a literal,
    // which is read with the found value at hand.
    if (c.rhsQuery) {
        wanted = evaluateQuery(s, *c.rhsQuery);
        shown = wanted.text() + " (" + c.rhsQuery->text + ")";
    } else {
        wanted = comparand(s, *c.rhsLiteral, found);
        shown = wanted.text();
    }
    bool held = compareValues(found, c.op, wanted);
    // For equality the bare value is what was expected, as in "5"; other operators are kept in
    // front, as in "< 5".
    std::string expected = c.op == CompareOp::Eq ? shown : std::string(opText(c.op)) + " " + shown;
    std::string query = q.text + " " + opText(c.op) + " " + (c.rhsQuery ? c.rhsQuery->text : c.rhsLiteral->source);
    s.expectation(c, held, query, expected, found.text(), held ? std::vector<std::string>{} : queryContext(s, q));
}

// ---------------------------------------------------------------- physics events

void trigger(Session& s, const Command& c) {
    // The first target is the one that enters, the second the one entered. Only the second
    // object's components are told, and they are given the first one's collider.
    GameObject& a = s.resolver().objectOf(s.resolver().resolve(c.targets.at(0)));
    GameObject& b = s.resolver().objectOf(s.resolver().resolve(c.targets.at(1)));
    engine::Collider* collider = systems::colliderOf(a);
    if (!collider) throw ScriptError("trigger: " + a.path() + " has no collider to enter " + b.path() + " with");
    s.world().sendToObject(b, "onTriggerEnter", [&](Component& comp) { comp.onTriggerEnter(*collider); });
}

// Unlike trigger, this does not insist on colliders; each side is given whatever colliderOf finds
// on the other.
void collide(Session& s, const Command& c) {
    GameObject& a = s.resolver().objectOf(s.resolver().resolve(c.targets.at(0)));
    GameObject& b = s.resolver().objectOf(s.resolver().resolve(c.targets.at(1)));
    // A's handlers may destroy either object. These references show that before B is told, since
    // toB holds plain pointers to A and its collider.
    engine::ObjectRef keepA(&a), keepB(&b);
    // Both sides hear of it, as they would from the physics step: A first (the mover), then B.
    engine::Collision toA;
    // Each collision describes the other side: A is told of B, and B of A.
    toA.gameObject = &b;
    toA.collider = systems::colliderOf(b);
    // No contact is computed; B's position stands in for the contact point on both sides.
    toA.point = b.transform().position();
    engine::Collision toB;
    toB.gameObject = &a;
    toB.collider = systems::colliderOf(a);
    toB.point = b.transform().position();
    s.world().sendToObject(a, "onCollisionEnter", [&](Component& comp) { comp.onCollisionEnter(toA); });
    if (keepB.get() && keepA.get())
        s.world().sendToObject(b, "onCollisionEnter", [&](Component& comp) { comp.onCollisionEnter(toB); });
}

// ---------------------------------------------------------------- the rest

void keep(Session& s, const Command& c) {
    Node n = s.resolver().follow(s.resolver().resolve(c.targets.at(0)));
    // A field holding 100 when kept still reads as 100 under the kept name after the game lowers
    // it to 80. Nodes of other kinds are stored as they are.
    if (n.kind == Node::Kind::Field) {
        // A plain field is remembered by its value now.
        Node v;
        v.kind = Node::Kind::Value;
        // Read while n is still the field, as n is replaced just below.
        v.value = s.resolver().read(n);
        v.text = n.text;
        n = std::move(v);
    }
    s.resolver().keep(c.words.at(0), std::move(n));
}

void prefsSet(const Command& c) {
    const std::string& key = c.words.at(0);
    const Literal& l = c.args.at(0);
    // A string takes the literal's text with no conversion, so a literal 5 is stored as the text
    // "5".
    if (c.prefType == PrefType::String) return engine::Prefs::setString(key, l.text);
    const bool isInt = c.prefType == PrefType::Int;
    engine::Value v;
    Misfit why;
    // Nothing is written unless the literal fits the type the script named.
    if (!literalValue(l, isInt ? engine::ValueKind::Int : engine::ValueKind::Float, nullptr, v, why)) {
        const std::string command = "prefs set " + key + (isInt ? " int" : " float");
        throw ScriptError(why.outOfRange ? command + " cannot be " + l.source + ": the number is out of range"
                                         : command + " needs " + why.wanted + ", not " + l.source);
    }
    if (isInt)
        engine::Prefs::setInt(key, static_cast<int>(v.i));
    else
        engine::Prefs::setFloat(key, static_cast<float>(v.d));
}

void printPref(Session& s, const std::string& key) {
    // Reads the store itself and not a typed getter, so the output shows which type the key was
    // saved with and tells a missing key from a zero.
    auto v = engine::Prefs::store().get(key);
    s.out() << "prefs " << engine::quote(key) << " = ";
    if (!v)
        s.out() << "none";
    else if (auto* i = std::get_if<int>(&*v))
        s.out() << "int " << *i;
    else if (auto* f = std::get_if<float>(&*v))
        s.out() << "float " << engine::Value(*f).text();
    else
        s.out() << "string " << engine::quote(std::get<std::string>(*v));
    s.out() << "\n";
}

void printLog(Session& s) {
    // A reference to the session's own counter: each log command goes on where the last one
    // stopped.
    std::size_t& printed = s.logPrinted();
    const std::size_t total = s.capture().size();
    // The capture can hold fewer lines than were printed, for instance 5 after 12. The counter
    // then drops to 5, so nothing is printed now and the next new line is not missed.
    if (printed > total) printed = total;
    for (const auto& line : s.capture().linesFrom(printed)) {
        s.out() << (line.level == engine::LogLevel::Error ? "[error] " : "") << line.text << "\n";
        ++printed;
    }
}

// The limit on the number of frames is checked by the callers; a count of zero or less runs none.
void runFrames(Session& s, long long frames, double dt) {
    for (long long i = 0; i < frames; ++i) s.world().tick(dt);
}

// Frames of dt until a few frames in a row end with nothing in flight: an answer often starts the next request
// a frame later (the account document, then the global one, then the icons). Between frames it waits on the
// sockets for at most dt of real time, so the game's clock never runs ahead of the network.
void waitWeb(Session& s, double dt) {
    constexpr int kQuietFrames = 3;
    constexpr double kLimitSeconds = 40;  // past every request's own total timeout
    using Clock = std::chrono::steady_clock;
    // The limit is measured in real time on a steady clock, so neither dt nor a change of the
    // system's clock affects it.
    const auto start = Clock::now();
    int quiet = 0;
    while (quiet < kQuietFrames) {
        s.world().tick(dt);
        // Pending is looked at after the tick, so a request started in this very frame counts and
        // resets the run of quiet frames.
        if (engine::WebRequests::pending() == 0) {
            ++quiet;
            continue;
        }
        quiet = 0;
        const double spent = std::chrono::duration<double>(Clock::now() - start).count();
        if (spent > kLimitSeconds)
            throw ScriptError("wait web: " + std::to_string(engine::WebRequests::pending()) +
                              " web requests still in flight after " + std::to_string(static_cast<int>(kLimitSeconds)) +
                              " s");
        // Waits for dt at most, less near the limit: after 39.995 s it waits up to 0.015 s, which
        // ends just past 40 so that the next check can throw. Because spent is at most 40 here,
        // the time is at least 0.01 s for a positive dt of that size or more.
        engine::WebRequests::waitForActivity(std::min(dt, kLimitSeconds - spent + 0.01));
    }
}

}  // namespace

// The parser must have filled in the fields that the kind uses. Several fields serve more than one
// kind: flag means Android for one and a working network for another, and count is a scene, a
// number of frames, a key or a mouse button.
void executeCommand(Session& s, const Command& c) {
    Resolver& r = s.resolver();
    engine::World& w = s.world();
    switch (c.kind) {
        case CommandKind::Seed: engine::Random::seed(c.seed); break;
        case CommandKind::Platform:
            engine::Application::setPlatform(c.flag ? engine::RuntimePlatform::Android : engine::RuntimePlatform::Desktop);
            break;
        case CommandKind::Network:
            engine::Application::setInternetReachability(c.flag ? engine::Reachability::ViaLocalAreaNetwork
                                                                : engine::Reachability::NotReachable);
            break;
        case CommandKind::Installed: services::PackageManager::setInstalled(c.words); break;
        case CommandKind::PrefsClear: engine::Prefs::deleteAll(); break;
        case CommandKind::PrefsSet: prefsSet(c); break;
        case CommandKind::PrefsGet: printPref(s, c.words.at(0)); break;
        case CommandKind::Load: {
            s.requireBuildList();
            int index = w.buildList().indexOf(c.words.at(0));
            // A negative index means that the name is not in the list; the message offers the
            // names that are.
            if (index < 0)
                throw ScriptError("there is no scene \"" + c.words.at(0) + "\" in the build list (scenes: " +
                                  sceneNames(w.buildList()) + ")");
            loadScene(s, index);
            break;
        }
        case CommandKind::LoadIndex:
            s.requireBuildList();
            // Scenes count from 0, so a list of 3 takes 0 to 2.
            if (c.count >= w.buildList().size())
                throw ScriptError("there is no scene #" + std::to_string(c.count) + " in the build list (it has " +
                                  std::to_string(w.buildList().size()) + ")");
            loadScene(s, static_cast<int>(c.count));
            break;
        case CommandKind::LoadEmpty: w.resetToEmptyScene(); break;
        case CommandKind::New: {
            // The first word is the object's name and the rest are component types. All types are
            // looked up before the object is made, so a misspelt one leaves no half-built object
            // in the world.
            std::vector<const engine::ClassInfo*> types;
            for (std::size_t i = 1; i < c.words.size(); ++i) {
                const engine::ClassInfo* info = engine::ClassInfo::find(c.words[i]);
                if (!info) throw ScriptError("there is no component type named \"" + c.words[i] + "\"");
                if (!info->create) throw ScriptError("component type \"" + c.words[i] + "\" cannot be created");
                types.push_back(info);
            }
            GameObject* go = w.createObject(c.words.at(0));
            for (auto* info : types) go->addComponent(*info);
            break;
        }
        case CommandKind::Show: r.objectOf(r.resolve(c.targets.at(0))).setActive(true); break;
        case CommandKind::Hide: r.objectOf(r.resolve(c.targets.at(0))).setActive(false); break;
        case CommandKind::Step:
            if (static_cast<double>(c.count) > kMaxFrames) throw ScriptError("step: over 100000000 frames");
            runFrames(s, c.count, c.dt);
            break;
        case CommandKind::Run: {
            // Rounds up, so 0.25 s in frames of 0.1 s takes 3. The small subtraction keeps a
            // quotient that rounding left a hair above 60 from costing a 61st frame.
            double frames = std::ceil(c.seconds / c.dt - 1e-9);
            if (frames > kMaxFrames) throw ScriptError("run " + std::to_string(c.seconds) + " would take over 100000000 frames");
            runFrames(s, static_cast<long long>(frames), c.dt);
            break;
        }
        case CommandKind::WaitWeb: waitWeb(s, c.dt); break;
        // The seconds field carries the scale factor here, not a time.
        case CommandKind::TimeScale: w.setTimeScale(c.seconds); break;
        case CommandKind::Tap: systems::tap(r.objectOf(r.resolve(c.targets.at(0)))); break;
        case CommandKind::Press: systems::press(r.objectOf(r.resolve(c.targets.at(0)))); break;
        case CommandKind::Release: systems::release(r.objectOf(r.resolve(c.targets.at(0)))); break;
        case CommandKind::ButtonDown: systems::button(c.words.at(0), true); break;
        case CommandKind::ButtonUp: systems::button(c.words.at(0), false); break;
        case CommandKind::KeyDown:
        case CommandKind::KeyUp:
            // Checked while the number is still wide, because the cast to int below would change a
            // larger one into some other key.
            if (c.count > std::numeric_limits<int>::max()) throw ScriptError("key code out of range");
            systems::key(static_cast<int>(c.count), c.kind == CommandKind::KeyDown);
            break;
        case CommandKind::MouseDown:
        case CommandKind::MouseUp:
            if (c.count > 15) throw ScriptError("mouse buttons are numbered 0 to 15");
            systems::mouse(static_cast<int>(c.count), c.kind == CommandKind::MouseDown);
            break;
        case CommandKind::Trigger: trigger(s, c); break;
        case CommandKind::Collide: collide(s, c); break;
        case CommandKind::Call: call(s, c); break;
        case CommandKind::Get: {
            engine::Value v = evaluateQuery(s, *c.query);
            s.out() << c.query->text << " = " << v.text() << "\n";
            break;
        }
        // The target is resolved but not followed, unlike in keep and call: the write is meant for
        // the field itself.
        case CommandKind::Set: r.write(r.resolve(c.targets.at(0)), c.args.at(0)); break;
        case CommandKind::Keep: keep(s, c); break;
        case CommandKind::Mark: s.mark(); break;
        case CommandKind::Expect: expect(s, c); break;
        case CommandKind::Log: printLog(s); break;
        case CommandKind::Content: s.useContent(c.words.at(0)); break;
    }
}

}  // namespace driver
