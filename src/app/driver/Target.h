#pragma once
// Target resolution: what a TARGET written in a script stands for in the running world right now.
//
// A target resolves to an object, a component, a field (of a component or a registered static class, read
// and written through the class's field visitor) or a plain value (a static property, a list's length, a
// value remembered by `keep`). Steps follow references: a field that refers to an object or component is
// followed to it before the next step applies.

#include <map>
#include <string>
#include <vector>

#include "app/driver/Script.h"
#include "app/driver/Values.h"
#include "platform/engine/core/ClassInfo.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/world/World.h"

namespace driver {

// A target that names nothing that is there now: a path without an object, a Type with no live component,
// an index past the end, an empty reference. `exists` answers false for these; everything else stops the
// script. (A name that could never resolve, such as an unregistered type, is a plain ScriptError.)
class AbsentError : public ScriptError {
public:
    using ScriptError::ScriptError;
};

// One step inside a field: a member name, a list element or a list's length.
struct FieldStep {
    enum class Kind { Member, Element, Length };
    Kind kind = Kind::Member;
    std::string name;
    std::size_t index = 0;
};

// A field: the component (or static class) that holds it and the steps from there.
struct FieldPlace {
    engine::ObjectRef owner;                        // the component; empty for a static
    const engine::StaticClassInfo* statics = nullptr;
    std::vector<FieldStep> steps;
    std::string text;  // as written, for messages
};

struct Node {
    enum class Kind { Object, Component, Field, Value, StaticClass };
    Kind kind = Kind::Value;
    engine::ObjectRef ref;  // Object, Component
    FieldPlace field;       // Field
    const engine::StaticClassInfo* statics = nullptr;  // StaticClass ("static Class" before a method name)
    engine::Value value;    // Value
    std::string text;       // as written

    engine::GameObject* object() const;     // Object, or a Component's object
    engine::Component* component() const;  // Component
};

class Resolver {
public:
    explicit Resolver(engine::World& world) : world_(world) {}

    // `keep NAME TARGET`: what $NAME stands for afterwards.
    void keep(const std::string& name, Node node) { vars_[name] = std::move(node); }
    bool hasVariable(const std::string& name) const { return vars_.count(name) != 0; }
    void forgetVariables() { vars_.clear(); }

    // The node a target names; references at the end are left as fields (see follow()).
    Node resolve(const Target& t);
    Node resolve(std::string_view text) { return resolve(parseTarget(text)); }
    // A field holding a reference becomes what it refers to; other nodes are returned as they are.
    Node follow(const Node& n);

    // The object a target means (a component means its object). Throws when it is neither.
    engine::GameObject& objectOf(const Node& n);

    // Reads a node as a value: fields through the visitor, objects and components as references.
    engine::Value read(const Node& n);
    // Writes a field from a value as written in the script (numbers, names, vectors, targets for references).
    void write(const Node& n, const Literal& value);

    // An argument or reference value for something that accepts `target`: an object, or a component of the
    // object the literal names. Empty ref for "null".
    engine::ObjectRef referenceFor(const Literal& value, const engine::RefTarget* target, const std::string& what);
    // A value written in the script for a place of `kind` (a field, a parameter): references through
    // referenceFor (whose errors name `what`), everything else through literalValue. False with what did not fit.
    bool valueFor(const Literal& value, engine::ValueKind kind, const engine::EnumInfo* info,
                  const engine::RefTarget* target, const std::string& what, engine::Value& out, Misfit& why);

    // Field names a component (or static class) lists, for error messages.
    static std::vector<std::string> fieldNames(engine::Component& c);
    static bool hasField(engine::Component& c, std::string_view name);

    engine::World& world() { return world_; }

private:
    Node applyStep(const Node& n, const TargetStep& step, const std::string& text);
    Node fieldStep(const Node& n, const TargetStep& step, const std::string& text);
    Node objectFieldStep(engine::GameObject& go, const std::string& name, const std::string& text);
    Node resolveBase(const Target& t);

    engine::World& world_;
    std::map<std::string, Node> vars_;
};

}  // namespace driver
