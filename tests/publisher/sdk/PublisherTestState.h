#pragma once
// Puts the publisher layer's process-wide state back to its start and records the log as whole lines with
// their level, for the tests of the configuration documents.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/app/Application.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/random/Random.h"
#include "platform/services/packages/PackageManager.h"
#include "publisher/AGameUtils.h"
#include "publisher/Brevantlocal.h"
#include "publisher/sdk/AdIDs.h"
#include "publisher/sdk/BrevantAds.h"
#include "publisher/sdk/UtilsSdk.h"

namespace publishertest {

// A pass phrase for test documents only (the game's own lives in the content folder).
inline const std::string kTestPass = "T3stPhrase9Kq2Lm";

inline void resetPublisherState() {
    engine::Prefs::deleteAll();
    PlomaraAdSdk::BrevantAds::resetForTests();
    PlomaraAdSdk::AdIDs::resetForTests();
    PlomaraAdSdk::UtilsSdk::resetForTests();
    AGameUtils::resetForTests();
    Brevantlocal::resetForTests();
    services::PackageManager::setInstalled({});
    engine::Application::setPlatform(engine::RuntimePlatform::Desktop);
    engine::Application::setInternetReachability(engine::Reachability::ViaLocalAreaNetwork);
    engine::Application::clearOpenedLinks();
    engine::Random::seed(1);
}

// "E text" for an error line, "N text" for a normal one.
inline std::string E(const std::string& text) { return "E " + text; }
inline std::string N(const std::string& text) { return "N " + text; }

inline std::vector<std::string> linesOf(engine::ScopedLogCapture& capture) {
    std::vector<std::string> out;
    for (const auto& line : capture.sink().lines()) {
        out.push_back((line.level == engine::LogLevel::Error ? "E " : "N ") + line.text);
    }
    return out;
}

class PublisherTest : public ::testing::Test {
protected:
    void SetUp() override { resetPublisherState(); }
    void TearDown() override { resetPublisherState(); }
};

}  // namespace publishertest
