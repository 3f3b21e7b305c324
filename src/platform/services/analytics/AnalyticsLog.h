#pragma once
// The names of the analytics events sent to the platform's analytics service, in order; the headless build
// keeps them here for the automation driver's `events` queries and for tests.

#include <cstddef>
#include <string>
#include <vector>

namespace services {

class AnalyticsLog {
public:
    static void record(std::string eventName);
    // A copy: records may arrive from the push service's thread.
    static std::vector<std::string> events();
    static std::size_t count();
    static void clear();
};

}  // namespace services
