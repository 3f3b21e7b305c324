#pragma once
// The values the driver reads, writes, prints and compares are engine::Values; this is how a script writes one
// (a Literal read as the kind of where it goes), how the driver's messages name kinds, and how two compare.

#include <string>

#include "app/driver/Script.h"
#include "platform/engine/core/Value.h"

namespace driver {

// Numbers compare equal within this distance.
inline constexpr double kTolerance = 1e-4;

// "a whole number", "a text", "a vector", ...: how the driver's messages name a kind.
const char* kindPhrase(engine::ValueKind k);

// Why a value written in the script does not fit where it goes.
struct Misfit {
    std::string wanted;       // what would have fitted: "a whole number", "one of Idle, Running, Done", ...
    bool outOfRange = false;  // it is a number of the right form, past the range of the place
};

// A value written in the script, read as `kind` (the field it is written to, the parameter it is passed as, the
// stored setting it goes into, the value it is compared with), the same way wherever it goes: a text bare or in
// double quotes, numbers, vectors, rotations, colours and enumeration names in the engine's text forms
// (engine::Value::parse, so a float past its range is refused everywhere alike). References are resolved by
// the Resolver (referenceFor). False with what did not fit.
bool literalValue(const Literal& l, engine::ValueKind kind, const engine::EnumInfo* info, engine::Value& out,
                  Misfit& why);

// found OP expected. Numbers compare within kTolerance; an absent value (none) is unequal to anything else.
// Throws ScriptError when the two cannot be compared (a text with a number, < on vectors, ...).
bool compareValues(const engine::Value& found, CompareOp op, const engine::Value& expected);

}  // namespace driver
