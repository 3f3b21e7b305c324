#pragma once
// Queries: the values `get` prints and `expect` compares.

#include <string>
#include <vector>

#include "app/driver/Script.h"
#include "app/driver/Values.h"

namespace driver {

class Session;

engine::Value evaluateQuery(Session& session, const Query& query);

// A value written in the script, read as the same kind of value as `like` (the left side of a comparison):
// an enumeration name for an enumeration, a target or null for a reference, and so on.
engine::Value comparand(Session& session, const Literal& literal, const engine::Value& like);

// Lines worth showing under a failed log query: the captured lines it looked at.
std::vector<std::string> queryContext(Session& session, const Query& query);

}  // namespace driver
