/*
 * Builds event names from its arguments, sends them to the analytics service and writes diagnostic
 * lines, with the level, notification and design events all run through one wrapper that turns an
 * exception into a log line. The only state kept here is the consent value, which is cached from
 * the preferences once it is high enough. The registration at the end exposes the functions by
 * name, with small wrappers standing in for the overloaded ones.
 */
#include "publisher/CustomAnalytics.h"

#include <exception>

#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "publisher/sdk/LayerLog.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/services/analytics/Analytics.h"

namespace {

// Works on its own copy, so the caller's string is untouched. Only the space character is
// replaced, one underscore for each: "Hard  Mode" with two spaces becomes "Hard__Mode".
std::string underscored(std::string s) {
    for (char& c : s)
        if (c == ' ') c = '_';
    return s;
}

// Runs the callable at once, before returning, which is why the callers' lambdas can capture their
// parameters by reference. The second handler catches what is not derived from std::exception,
// which carries no message to log.
template <typename F>
void guarded(F&& send) {
    try {
        send();
    } catch (const std::exception& e) {
        PlomaraAdSdk::LayerLog::normal(std::string("Analytics: Error in Analytics: ") + e.what());
    } catch (...) {
        PlomaraAdSdk::LayerLog::normal("Analytics: Error in Analytics: unknown error");
    }
}

void send(const std::string& name) { services::Analytics::logEvent(name); }

}  // namespace

void CustomAnalytics::logLevelStarted(std::string level, std::string levelNo) {
    guarded([&] {
        PlomaraAdSdk::LayerLog::normal("level  " + level);
        send(level + "_" + levelNo);
    });
}

// The number of arguments picks the overload: with three, the first is the world. It is unnamed
// here because neither the event nor the log line uses it, so ("W", "Hard Mode", "3") sends
// "level_started_Hard_Mode_3".
void CustomAnalytics::logLevelStarted(std::string, std::string level, std::string levelNo) {
    guarded([&] {
        const std::string l = underscored(level);
        send("level_started_" + l + "_" + levelNo);
        PlomaraAdSdk::LayerLog::normal("Analytics: level_started" + l + "_" + levelNo);
    });
}

void CustomAnalytics::logLevelFailed(std::string level, std::string levelNo) {
    guarded([&] {
        const std::string name = "level_failed_" + underscored(level) + "_" + levelNo;
        // Sent before it is logged: if sending throws, the line below is skipped and the wrapper's
        // error line appears in its place.
        send(name);
        PlomaraAdSdk::LayerLog::normal("Analytics: " + name);
    });
}

void CustomAnalytics::logLevelFailed(std::string world, std::string level, std::string levelNo) {
    guarded([&] {
        const std::string l = underscored(level);
        const std::string name = "level_failed_" + l + "_" + levelNo;
        send(name);
        PlomaraAdSdk::LayerLog::normal("Analytics: " + name);
        // The world appears in this line only; the event name sent is the same as from the form
        // without a world.
        PlomaraAdSdk::LayerLog::normal("Analytics: logLevelFailed:" + world + ":" + l + ":" + levelNo);
    });
}

void CustomAnalytics::logLevelCompleted(std::string level, std::string levelNo) {
    guarded([&] {
        const std::string name = "level_completed_" + underscored(level) + "_" + levelNo;
        send(name);
        PlomaraAdSdk::LayerLog::normal("Analytics: " + name);
    });
}

void CustomAnalytics::logLevelCompleted(std::string, std::string level, std::string levelNo) {
    // Needs no wrapper of its own, as the two-argument form it forwards to already has one.
    logLevelCompleted(std::move(level), std::move(levelNo));
}

void CustomAnalytics::logNotificationOpened(std::string level) {
    guarded([&] {
        PlomaraAdSdk::LayerLog::normal("level  " + level);
        send("Open_" + level);
        PlomaraAdSdk::LayerLog::normal("Analytics: Open_" + level);
    });
}

void CustomAnalytics::logDesignEvent(std::string eventName) {
    guarded([&] {
        const std::string name = underscored(eventName);
        send(name);
        PlomaraAdSdk::LayerLog::normal("Analytics: " + name);
    });
}

int CustomAnalytics::getConsentValue() {
    // The field starts at -1, so the first call reads the preferences. A stored 1 is read again on
    // the next call, while a stored 2 is kept, and later changes to the preference then go unseen
    // in this run.
    if (ConsentValue < 2) ConsentValue = engine::Prefs::getInt("ConsentValue");
    return ConsentValue;
}

// Back below 2, so the next query reads the preferences again.
void CustomAnalytics::resetForTests() { ConsentValue = -1; }

namespace {
// The public functions are overloaded, so their address alone does not name a single function.
// Each wrapper has one signature and can be registered directly.
void started3(std::string world, std::string level, std::string levelNo) {
    CustomAnalytics::logLevelStarted(std::move(world), std::move(level), std::move(levelNo));
}
void failed3(std::string world, std::string level, std::string levelNo) {
    CustomAnalytics::logLevelFailed(std::move(world), std::move(level), std::move(levelNo));
}
void completed3(std::string world, std::string level, std::string levelNo) {
    CustomAnalytics::logLevelCompleted(std::move(world), std::move(level), std::move(levelNo));
}
void started2(std::string level, std::string levelNo) { CustomAnalytics::logLevelStarted(std::move(level), std::move(levelNo)); }
void failed2(std::string level, std::string levelNo) { CustomAnalytics::logLevelFailed(std::move(level), std::move(levelNo)); }
void completed2(std::string level, std::string levelNo) {
    CustomAnalytics::logLevelCompleted(std::move(level), std::move(levelNo));
}
}  // namespace

// A method table holds one method a name, so the forms with a world carry the number of their arguments.
TF_STATICS("CustomAnalytics", [](engine::StaticClassBuilder& s) {
    s.method("logLevelStarted", &started2);
    s.method("logLevelStarted3", &started3);
    s.method("logLevelFailed", &failed2);
    s.method("logLevelFailed3", &failed3);
    s.method("logLevelCompleted", &completed2);
    s.method("logLevelCompleted3", &completed3);
    s.method("logNotificationOpened", &CustomAnalytics::logNotificationOpened);
    s.method("logDesignEvent", &CustomAnalytics::logDesignEvent);
    s.method("getConsentValue", &CustomAnalytics::getConsentValue);
});
