#pragma once
// The analytics service: takes events by name. Each event is appended as one line ("<UTC time>\t<name>") to the
// events file in the user state folder when one is set, and kept in AnalyticsLog for the driver and tests.
// Safe to call from any thread (the push service's handlers send events from their own).

#include <filesystem>
#include <string>

namespace services {

class Analytics {
public:
    static constexpr const char* kEventsFileName = "analytics-events.log";

    // Throws std::runtime_error when the events file cannot be written; the event then counts as not sent.
    static void logEvent(const std::string& name);

    // Where events are appended; empty (the default): nowhere, only the in-memory record.
    static void setEventsFile(std::filesystem::path file);
    static std::filesystem::path eventsFile();
};

}  // namespace services
