#pragma once
// Turns the game's level flow and notification handling into analytics events with fixed name patterns, with a
// diagnostic line for each. Nothing is thrown to the caller: a failure is logged instead.

#include <string>

class CustomAnalytics {
public:
    static void logLevelStarted(std::string level, std::string levelNo);
    static void logLevelStarted(std::string world, std::string level, std::string levelNo);
    static void logLevelFailed(std::string level, std::string levelNo);
    static void logLevelFailed(std::string world, std::string level, std::string levelNo);
    static void logLevelCompleted(std::string level, std::string levelNo);
    static void logLevelCompleted(std::string world, std::string level, std::string levelNo);
    static void logNotificationOpened(std::string level);
    static void logDesignEvent(std::string eventName);
    // The analytics consent: stored "ConsentValue", read again on every call until it is 2 or more.
    static int getConsentValue();

    static void resetForTests();

private:
    static inline int ConsentValue = -1;
};
