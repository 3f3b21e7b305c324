#pragma once
// Reading and writing fields by name path, through the same field lists that scene loading uses:
// "speed", "waves[2].count", "onClick[0].target", "points.length". A reference on the way to a component is
// followed into that component's fields ("target.speed" reads the speed of the component `target` refers to).
// Roots are components and registered static classes (StaticClassInfo::find(name)).
//
// Text forms (as the automation driver writes them): true / false, 12, 1.5, "text" (with \" \\ \n),
// (x, y), (x, y, z), quaternions (x, y, z, w), colours (r, g, b, a), enumerations by name, null;
// lists print as [a, b], structs as {field: value, ...}; an object prints as its path, a component as
// "Type on /path", an asset as "Type \"name\"".

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Fields.h"
#include "platform/engine/core/Value.h"

namespace engine {

class Asset;
class Component;
struct StaticClassInfo;

enum class FieldKind { Bool, Int, Float, Double, String, Vec2, Vec3, Quat, Color, Enum, Ref, List, Struct };

const char* fieldKindName(FieldKind k);

// A field's value as read, or a value to write.
struct FieldValue {
    FieldKind kind = FieldKind::Int;
    bool b = false;
    long long i = 0;    // Int, the value of an Enum, the size of a List
    double d = 0;       // Float, Double
    std::string s;      // String, the name of an Enum, the type of a Struct
    Vec2 v2;
    Vec3 v3;
    Quat q;
    Color c;
    ObjectRef ref;
    const EnumInfo* enumInfo = nullptr;    // Enum fields as read
    const RefTarget* refTarget = nullptr;  // Ref fields as read
    bool resizable = false;                // List fields as read
    std::string rendered;                  // List and Struct fields as read: the whole value as text
    std::vector<FieldValue> items;         // List and Struct fields as read: the elements, or the fields in order
    std::vector<std::string> keys;         // Struct fields as read: the names of items

    static FieldValue ofBool(bool v);
    static FieldValue ofInt(long long v);
    static FieldValue ofFloat(double v);
    static FieldValue ofString(std::string v);
    static FieldValue ofVec2(Vec2 v);
    static FieldValue ofVec3(Vec3 v);
    static FieldValue ofQuat(Quat v);
    static FieldValue ofColor(Color v);
    static FieldValue ofEnum(std::string name);
    static FieldValue ofRef(ObjectRef r);
    // From a method result or argument value; none for std::monostate.
    static std::optional<FieldValue> fromValue(const Value& v);

    std::string text() const;
    // As an engine value where one fits (Vec2 widens to a Vec3; quaternions, colours, lists and structs do not fit).
    std::optional<Value> toValue() const;
};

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
    static bool resolve(const FieldRoot& root, std::string_view path, FieldValue& out, std::string& rest,
                        std::string& error);
    // The value at the end of the path (the whole path must lie in fields).
    static bool read(const FieldRoot& root, std::string_view path, FieldValue& out, std::string& error);
    // As above, also telling why it failed.
    static bool read(const FieldRoot& root, std::string_view path, FieldValue& out, std::string& error,
                     FieldMiss& miss);

    // Writes a value, converting where nothing is lost (an int into a float field, a name into an enumeration,
    // a vector into a rotation as euler degrees); "x.length" resizes a list.
    static bool write(const FieldRoot& root, std::string_view path, const FieldValue& value, std::string& error);
    static bool write(const FieldRoot& root, std::string_view path, const FieldValue& value, std::string& error,
                      FieldMiss& miss);
    static bool writeValue(const FieldRoot& root, std::string_view path, const Value& value, std::string& error);
    // Parses text in the form the field's kind reads (see the header comment) and writes it.
    static bool writeText(const FieldRoot& root, std::string_view path, std::string_view text, std::string& error);

    // The kind of the field at the end of a path, and for text parsing without writing.
    static bool kindOf(const FieldRoot& root, std::string_view path, FieldKind& kind, std::string& error);
    static bool parseText(FieldKind kind, const EnumInfo* enumInfo, std::string_view text, FieldValue& out,
                          std::string& error);

    // The names of a root's own fields, in declaration order.
    static std::vector<std::string> fieldNames(const FieldRoot& root);

    // "a\"b" <-> a"b, with \" \\ \n escapes.
    static std::string quote(std::string_view s);
    static bool unquote(std::string_view text, std::string& out);
};

}  // namespace engine
