#pragma once
// Reading and writing fields by name path, through the same field lists that scene loading uses:
// "speed", "waves[2].count", "onClick[0].target", "points.length". A reference on the way to a component is
// followed into that component's fields ("target.speed" reads the speed of the component `target` refers to).
// Roots are components and registered static classes (StaticClassInfo::find(name)).
//
// Values go in and out as engine::Value, in its text forms when written as text.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Fields.h"
#include "platform/engine/core/Value.h"

namespace engine {

class Asset;
class Component;
struct StaticClassInfo;

// A parsed path: names and indices (".length" is the name "length", which means a list's size).
struct FieldStep {
    enum class Kind { Name, Index };
    Kind kind;
    std::string name;
    std::size_t index = 0;
};

// Why a path led to no field. A path that is sound but names nothing right now (an index past the end of a list,
// an empty reference on the way) is `absent()`; anything else can never resolve as written.
struct FieldMiss {
    enum class Reason { None, NoField, OutOfRange, EmptyRef, Other };
    Reason reason = Reason::None;
    std::size_t step = 0;    // the parsed step that could not be taken
    std::string holder;      // the field that step applies to (empty at the root)
    std::size_t length = 0;  // OutOfRange: the list's length

    bool absent() const { return reason == Reason::OutOfRange || reason == Reason::EmptyRef; }
};

// What a path starts at: a component's fields or a static class's.
struct FieldRoot {
    std::string typeName;
    std::function<void(FieldVisitor&)> visitFields;

    static FieldRoot of(Component& c);
    static FieldRoot of(const StaticClassInfo& s);
    static FieldRoot of(Asset& a);
};

class FieldAccess {
public:
    // "a.b[2].c", ".a", "[0]" and "list.length"; false with a message for anything else.
    static bool parsePath(std::string_view path, std::vector<FieldStep>& out, std::string& error);

    // Walks the path as far as fields go. When it meets a reference to something without fields (an object)
    // with steps left, `out` holds that reference and `rest` the steps left, e.g. ":child(0)" is up to the
    // caller. `rest` is empty when the whole path was read.
    static bool resolve(const FieldRoot& root, std::string_view path, Value& out, std::string& rest,
                        std::string& error);
    // The value at the end of the path (the whole path must lie in fields).
    static bool read(const FieldRoot& root, std::string_view path, Value& out, std::string& error);
    // As above, also telling why it failed.
    static bool read(const FieldRoot& root, std::string_view path, Value& out, std::string& error,
                     FieldMiss& miss);

    // Writes a value, converting as engine::assign does (an int into a float field, a name into an enumeration,
    // a vector into a rotation as euler degrees); "x.length" resizes a list.
    static bool write(const FieldRoot& root, std::string_view path, const Value& value, std::string& error);
    static bool write(const FieldRoot& root, std::string_view path, const Value& value, std::string& error,
                      FieldMiss& miss);
    // Reads text in the form of the field's kind (Value::parse) and writes it.
    static bool writeText(const FieldRoot& root, std::string_view path, std::string_view text, std::string& error);

    // The kind of the field at the end of a path.
    static bool kindOf(const FieldRoot& root, std::string_view path, ValueKind& kind, std::string& error);

    // The names of a root's own fields, in declaration order.
    static std::vector<std::string> fieldNames(const FieldRoot& root);
};

}  // namespace engine
