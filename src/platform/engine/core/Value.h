#pragma once
// The engine's one loosely typed value. Method arguments and results (delayed calls, button bindings, the
// automation driver), fields as FieldAccess reads and writes them, and what the driver prints and compares are
// all Values: one list of kinds, one text form, one way to read a text as a kind, and one set of checked
// conversions into the C++ types of fields and parameters.
//
// Text forms: true / false, 12, 1.5, "text" (with \" \\ \n), (x, y), (x, y, z), rotations (x, y, z, w) or euler
// degrees (x, y, z), colours (r, g, b) or (r, g, b, a), enumerations by name, null for an empty reference; lists
// print as [a, b], structs as {field: value, ...}; an object prints as its path, a component as "Type on /path",
// an asset as Type "name".

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/core/Fields.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Vector.h"

namespace engine {

// Routine names what a method returns when it is a routine; no value has that kind.
enum class ValueKind { None, Bool, Int, Float, Double, String, Vec2, Vec3, Quat, Color, Enum, Object, List, Struct, Routine };

// "int", "vector", "colour", ...: how method signatures and messages name a kind.
const char* kindName(ValueKind k);

struct Value {
    ValueKind kind = ValueKind::None;
    bool b = false;
    long long i = 0;            // Int; Enum: the value; List: the length
    double d = 0;               // Float, Double
    std::string s;              // String; Enum: the name ("" for a value without one); Struct: the type name
    std::array<double, 4> v{};  // Vec2, Vec3, Quat (x, y, z, w), Color (r, g, b, a)
    ObjectRef ref;              // Object
    // What a field as read tells besides its value: an enumeration's names, what a reference may point at,
    // whether a list can change its length.
    const EnumInfo* enumInfo = nullptr;
    const RefTarget* refTarget = nullptr;
    bool resizable = false;
    std::vector<Value> items;       // List: the elements; Struct: the fields in order
    std::vector<std::string> keys;  // Struct: the field names

    Value() = default;
    // Only a real bool is a yes/no value (a pointer or a number must not become one on the way).
    template <typename B, std::enable_if_t<std::is_same_v<B, bool>, int> = 0>
    Value(B x) : kind(ValueKind::Bool), b(x) {}
    Value(int x) : kind(ValueKind::Int), i(x) {}
    Value(long long x) : kind(ValueKind::Int), i(x) {}
    Value(float x) : kind(ValueKind::Float), d(x) {}
    Value(double x) : kind(ValueKind::Double), d(x) {}
    Value(std::string x) : kind(ValueKind::String), s(std::move(x)) {}
    Value(const char* x) : Value(std::string(x)) {}
    Value(Vec2 x) : kind(ValueKind::Vec2), v{x.x, x.y, 0, 0} {}
    Value(Vec3 x) : kind(ValueKind::Vec3), v{x.x, x.y, x.z, 0} {}
    Value(Quat x) : kind(ValueKind::Quat), v{x.x, x.y, x.z, x.w} {}
    Value(Color x) : kind(ValueKind::Color), v{x.r, x.g, x.b, x.a} {}
    Value(ObjectRef r) : kind(ValueKind::Object), ref(std::move(r)) {}
    Value(Object* o) : Value(ObjectRef(o)) {}

    // An enumeration value as a field holds it, named from `info`.
    static Value enumeration(int value, const EnumInfo& info);
    // An enumeration value to write, known by its name only.
    static Value enumName(std::string name);
    // A vector of 2 to 4 components as written (4 reads as a colour); none for other counts.
    static Value vector(const double* comps, std::size_t count);

    bool isNumber() const { return kind == ValueKind::Int || kind == ValueKind::Float || kind == ValueKind::Double; }
    double number() const { return kind == ValueKind::Int ? static_cast<double>(i) : d; }
    // The number of components of a vector, rotation or colour; 0 for other kinds.
    std::size_t components() const;
    Vec2 vec2() const { return {static_cast<float>(v[0]), static_cast<float>(v[1])}; }
    Vec3 vec3() const { return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])}; }
    Quat quat() const;
    Color color() const;

    // The value in the text forms above: numbers in their shortest form, texts quoted, an empty reference as
    // null and one whose target is gone as destroyed.
    std::string text() const;

    // Reads `text` in the form a value of `kind` is written in. An enumeration checks the name against `info`
    // when given; a reference reads only as null. False with the reason, and `outOfRange` set when the text is
    // a number past the kind's range (rather than not of its form at all).
    static bool parse(ValueKind kind, const EnumInfo* info, std::string_view text, Value& out, std::string& error,
                      bool* outOfRange = nullptr);
};

// Stores a value in a place of a C++ type, converting where nothing is lost: an int into a float, a whole float
// into an int, a vector into a rotation (euler degrees) or a colour, a name or number into an enumeration.
// False with the reason otherwise: another kind, or a number past the place's range.
bool assign(bool& to, const Value& v, std::string& error);
bool assign(int& to, const Value& v, std::string& error);
bool assign(float& to, const Value& v, std::string& error);
bool assign(double& to, const Value& v, std::string& error);
bool assign(std::string& to, const Value& v, std::string& error);
bool assign(Vec2& to, const Value& v, std::string& error);
bool assign(Vec3& to, const Value& v, std::string& error);
bool assign(Quat& to, const Value& v, std::string& error);
bool assign(Color& to, const Value& v, std::string& error);
bool assignEnum(int& to, const Value& v, const EnumInfo& info, std::string& error);

// The one quoting rule, for field values, scripts and messages: "a\"b" <-> a"b, with \" \\ \n escapes.
std::string quote(std::string_view s);
// The whole of `text` as one quoted text.
bool unquote(std::string_view text, std::string& out);
// A quoted text starting at text[pos] (a '"'); pos moves past its closing quote. False with the reason
// ("unterminated", or the unknown escape).
bool readQuoted(std::string_view text, std::size_t& pos, std::string& out, std::string& error);

// Numbers as every text form writes them: an optional "+", then a decimal number, and nothing else; finite.
bool parseNumber(std::string_view text, double& out);
bool parseInteger(std::string_view text, long long& out);

}  // namespace engine
