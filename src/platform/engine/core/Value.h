#pragma once
// A loosely typed value: the arguments and results of methods called by name (delayed calls, button bindings,
// the automation driver) and the field values the driver reads and writes.

#include <string>
#include <variant>

#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Vector.h"

namespace engine {

enum class ValueKind { None, Bool, Int, Float, String, Vec3, Object, Routine };

using Value = std::variant<std::monostate, bool, int, float, std::string, Vec3, ObjectRef>;

const char* valueKindName(ValueKind k);
std::string describeValue(const Value& v);

}  // namespace engine
