/*
 * Wraps the engine's log, reachability and stored preferences for the publisher layer, and
 * registers these helpers by name with the engine. Flags, numbers, texts and ad identifiers all go
 * to the same preference store, so callers must keep their names distinct.
 */
#include "publisher/sdk/UtilsSdk.h"

#include <utility>

#include "platform/engine/app/Application.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "publisher/sdk/LayerLog.h"
#include "platform/engine/prefs/Prefs.h"

namespace PlomaraAdSdk {

void UtilsSdk::Log(std::string msg) noexcept {
    if (!isDebugOn) return;
    try {
        PlomaraAdSdk::LayerLog::normal(msg);
    } catch (...) {
        // A debug line is not worth a failure of its caller.
    }
}

bool UtilsSdk::isInternetConnected() {
    const engine::Reachability r = engine::Application::internetReachability();
    // Any other reachability value counts as offline.
    return r == engine::Reachability::ViaLocalAreaNetwork || r == engine::Reachability::ViaCarrierDataNetwork;
}

// Shares its names with getIntValue, so a stored 2 reads as false here.
bool UtilsSdk::getBooleanValue(std::string name) { return engine::Prefs::getInt(name) == 1; }
void UtilsSdk::setBooleanValue(std::string name, bool value) { engine::Prefs::setInt(name, value ? 1 : 0); }

std::optional<std::string> UtilsSdk::getStringValue(std::string name) {
    // The key test tells a stored empty text from nothing stored.
    if (!engine::Prefs::hasKey(name)) return std::nullopt;
    return engine::Prefs::getString(name);
}
void UtilsSdk::setStringValue(std::string name, std::string value) { engine::Prefs::setString(name, value); }

int UtilsSdk::getIntValue(std::string name) { return engine::Prefs::getInt(name); }
void UtilsSdk::setIntValue(std::string name, int value) { engine::Prefs::setInt(name, value); }

void UtilsSdk::setAdID(std::string adName, std::string adID) { engine::Prefs::setString(adName, adID); }
// Reads by the plain name, so it also returns what setStringValue stored under it.
std::optional<std::string> UtilsSdk::getAdID(std::string adName) { return getStringValue(std::move(adName)); }

// The key is looked up at each call; changing appRateKey switches to another stored flag.
bool UtilsSdk::isRated() { return engine::Prefs::getInt(appRateKey) == 1; }
void UtilsSdk::setRating() { engine::Prefs::setInt(appRateKey, 1); }

// Restores the fields only, and stored preferences, including the rating, remain. The values
// repeat the header's initialisers and must change with them.
void UtilsSdk::resetForTests() {
    isDebugOn = false;
    appRateKey = "VQKAppRatedOrNot";
}

// The quoted names are what the registry knows, so renaming a C++ member does not change them. The
// two argument-free queries are registered as properties, the rest as methods.
TF_STATICS("UtilsSdk", [](engine::StaticClassBuilder& s) {
    s.fields([](engine::FieldVisitor& v) {
        v.field("isDebugOn", UtilsSdk::isDebugOn);
        v.field("appRateKey", UtilsSdk::appRateKey);
    });
    s.method("Log", &UtilsSdk::Log);
    s.property("isInternetConnected", &UtilsSdk::isInternetConnected);
    s.method("getBooleanValue", &UtilsSdk::getBooleanValue);
    s.method("setBooleanValue", &UtilsSdk::setBooleanValue);
    s.method("getStringValue", &UtilsSdk::getStringValue);
    s.method("setStringValue", &UtilsSdk::setStringValue);
    s.method("getIntValue", &UtilsSdk::getIntValue);
    s.method("setIntValue", &UtilsSdk::setIntValue);
    s.method("setAdID", &UtilsSdk::setAdID);
    s.method("getAdID", &UtilsSdk::getAdID);
    s.property("isRated", &UtilsSdk::isRated);
    s.method("setRating", &UtilsSdk::setRating);
});

}  // namespace PlomaraAdSdk
