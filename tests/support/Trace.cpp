/*
 * Keeps one trace for the whole program, so tests clear it between uses.
 */
#include "support/Trace.h"

namespace testing_support {

std::vector<std::string>& trace() {
    // Built on first use, whatever the order of static initialization.
    static std::vector<std::string> t;
    return t;
}

void clearTrace() { trace().clear(); }

std::vector<std::string> traceOf(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& e : trace())
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

}  // namespace testing_support
