#pragma once
// The values the driver reads, prints and compares: whatever a query, a field or a call gives, in one shape.

#include <string>
#include <vector>

#include "app/driver/Script.h"
#include "platform/engine/content/FieldAccess.h"
#include "platform/engine/core/Fields.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/Value.h"

namespace driver {

// Numbers compare equal within this distance.
inline constexpr double kTolerance = 1e-4;

struct DValue {
    enum class Kind { None, Bool, Int, Float, String, Vector, Quat, Enum, Object, List, Struct };
    Kind kind = Kind::None;
    bool b = false;
    long long i = 0;
    double f = 0;
    std::string s;           // String; Enum: the value's name
    std::vector<double> v;   // Vector (2 to 4 components), Quat (x, y, z, w)
    const engine::EnumInfo* enumInfo = nullptr;
    engine::ObjectRef ref;   // Object
    std::vector<DValue> items;       // List, Struct
    std::vector<std::string> keys;   // Struct: the field names of items

    static DValue none() { return {}; }
    static DValue boolean(bool x);
    static DValue integer(long long x);
    static DValue number(double x);
    static DValue text(std::string x);
    static DValue vector(std::vector<double> comps);
    static DValue quat(double x, double y, double z, double w);
    static DValue enumeration(int value, const engine::EnumInfo& info);
    static DValue object(engine::ObjectRef r);

    bool isNumber() const { return kind == Kind::Int || kind == Kind::Float; }
    double asDouble() const { return kind == Kind::Int ? static_cast<double>(i) : f; }
};

const char* kindName(DValue::Kind k);

// As the driver prints it: numbers in their shortest form, strings quoted, vectors as (x, y, z), objects by
// path ("/Canvas/Play"), components as "Button on /Canvas/Play".
std::string describe(const DValue& v);
// A referenced object or component, as above; "null" when empty, "destroyed" when its target is gone.
std::string describeObject(const engine::ObjectRef& r);

DValue fromEngineValue(const engine::Value& v);
// A field as FieldAccess read it; lists and structs with their items.
DValue fromFieldValue(const engine::FieldValue& f);

// found OP expected. Numbers compare within kTolerance; an absent value (none) is unequal to anything else.
// Throws ScriptError when the two cannot be compared (a text with a number, < on vectors, ...).
bool compareValues(const DValue& found, CompareOp op, const DValue& expected);

}  // namespace driver
