/*
 * Counts failed icon downloads per product in memory and derives from the count both the wait and
 * the permission to ask again.
 */
#include "publisher/IconRetries.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace publisher {

namespace {
// Main thread only, as the widgets that use it.
std::map<std::string, int>& failureCounts() {
    static std::map<std::string, int> counts;
    return counts;
}
}  // namespace

bool IconRetries::mayRequest(const std::string& product) { return failures(product) < kMaxAttempts; }

double IconRetries::failed(const std::string& product) {
    const int n = ++failureCounts()[product];
    // The first failure gives 2 * 2^0 = 2 seconds, the fifth 32, and the sixth would give 64 but
    // is held at 60. Capping the exponent keeps the power small however high the count climbs.
    return std::min(kMaxDelay, kFirstDelay * std::pow(2.0, std::min(n - 1, 30)));
}

int IconRetries::failures(const std::string& product) {
    // Looked up with find, as operator[] would add an entry for each product merely asked about.
    const auto it = failureCounts().find(product);
    return it == failureCounts().end() ? 0 : it->second;
}

void IconRetries::reset() { failureCounts().clear(); }

}  // namespace publisher
