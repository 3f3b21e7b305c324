#pragma once
// Small helpers of the publisher layer: its debug log, the connectivity test and stored values.

#include <optional>
#include <string>

namespace PlomaraAdSdk {

class UtilsSdk {
public:
    static inline bool isDebugOn = false;
    static inline std::string appRateKey = "VQKAppRatedOrNot";

    // Normal-level log line, only while isDebugOn.
    static void Log(std::string msg) noexcept;
    // Reachable over a local-area network or a carrier data network.
    static bool isInternetConnected();

    // Stored integer: true is 1, false is 0; reads true only for exactly 1.
    static bool getBooleanValue(std::string name);
    static void setBooleanValue(std::string name, bool value);
    // None when nothing is stored under name.
    static std::optional<std::string> getStringValue(std::string name);
    static void setStringValue(std::string name, std::string value);
    static int getIntValue(std::string name);
    static void setIntValue(std::string name, int value);
    static void setAdID(std::string adName, std::string adID);
    static std::optional<std::string> getAdID(std::string adName);

    // The rating flag: rated when exactly 1 is stored under appRateKey.
    static bool isRated();
    static void setRating();

    // Back to the state at process start (tests).
    static void resetForTests();
};

}  // namespace PlomaraAdSdk
