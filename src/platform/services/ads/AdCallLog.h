#pragma once
// Every call that reaches the ad-mediation service, as its name and arguments ("ShowInterstitial 3").
// The headless build has no mediation service; this record is what it leaves behind, for the automation
// driver's `adcalls` queries and for tests.

#include <cstddef>
#include <string>
#include <vector>

namespace services {

class AdCallLog {
public:
    static void record(std::string call);
    // A copy, taken under the lock (ad callbacks may arrive on another thread).
    static std::vector<std::string> calls();
    static std::size_t count();
    static void clear();
};

}  // namespace services
