#pragma once
// A shared call trace for engine tests: components append "label.callback" as the engine calls them.

#include <string>
#include <vector>

namespace testing_support {

std::vector<std::string>& trace();
void clearTrace();
// The trace entries that start with prefix, in order.
std::vector<std::string> traceOf(const std::string& prefix);

}  // namespace testing_support
