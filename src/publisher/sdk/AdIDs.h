#pragma once
// What the configuration documents and the fetch set up about this app's ads.

#include <string>

namespace PlomaraAdSdk {

class AdIDs {
public:
    static inline int NativePopupCount = 0;  // numbered app entries the last applied document declared
    static inline std::string AppName;       // set when a fetch is configured; read by nothing else
    static inline std::string AppBundleID;

    // Back to the state at process start (tests).
    static void resetForTests();
};

}  // namespace PlomaraAdSdk
