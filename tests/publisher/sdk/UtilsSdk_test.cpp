// The small helpers of the publisher layer: the debug log, the connectivity test, stored values and the
// rating flag.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "publisher/sdk/PublisherTestState.h"

namespace {

using namespace publishertest;
using PlomaraAdSdk::UtilsSdk;
using UtilsSdkTest = PublisherTest;

// Three calls but one expected line: the flag is read at each Log call, so output stops again as
// soon as it is cleared. The flag is static and shared, which is why it is set back to false here.
TEST_F(UtilsSdkTest, LogOnlyWhileDebugIsOn) {
    engine::ScopedLogCapture capture;
    UtilsSdk::Log("hidden");
    UtilsSdk::isDebugOn = true;
    UtilsSdk::Log("URL is: https://ads.example/a.xml");
    UtilsSdk::isDebugOn = false;
    UtilsSdk::Log("hidden again");
    EXPECT_EQ(linesOf(capture), std::vector<std::string>{N("URL is: https://ads.example/a.xml")});
}

TEST_F(UtilsSdkTest, ConnectedOverLanOrCarrier) {
    using engine::Reachability;
    // Each row pairs a reachability state with the expected answer; both kinds of network count as
    // connected.
    const std::pair<Reachability, bool> table[] = {{Reachability::ViaLocalAreaNetwork, true},
                                                   {Reachability::ViaCarrierDataNetwork, true},
                                                   {Reachability::NotReachable, false}};
    for (const auto& [r, connected] : table) {
        engine::Application::setInternetReachability(r);
        // A failed EXPECT does not stop the loop, so the state's number is printed to tell which
        // row failed.
        EXPECT_EQ(UtilsSdk::isInternetConnected(), connected) << static_cast<int>(r);
    }
}

// Booleans are stored as the integers 1 and 0, and an absent key reads as false.
TEST_F(UtilsSdkTest, BooleanIsExactlyOne) {
    EXPECT_FALSE(UtilsSdk::getBooleanValue("flag"));  // absent
    UtilsSdk::setBooleanValue("flag", true);
    EXPECT_EQ(engine::Prefs::getInt("flag"), 1);
    EXPECT_TRUE(UtilsSdk::getBooleanValue("flag"));
    UtilsSdk::setBooleanValue("flag", false);
    EXPECT_EQ(engine::Prefs::getInt("flag"), 0);
    EXPECT_FALSE(UtilsSdk::getBooleanValue("flag"));
    // 2 and -1 are values the setter does not write here. A getter that tested for non-zero would
    // take both as true, so these pin the comparison with 1.
    engine::Prefs::setInt("flag", 2);
    EXPECT_FALSE(UtilsSdk::getBooleanValue("flag"));
    engine::Prefs::setInt("flag", -1);
    EXPECT_FALSE(UtilsSdk::getBooleanValue("flag"));
}

// An absent key gives nullopt while a stored empty string comes back as a string, so callers can
// tell the two apart.
TEST_F(UtilsSdkTest, StringsAndAdIdsAreNoneWhenAbsent) {
    EXPECT_EQ(UtilsSdk::getStringValue("name"), std::nullopt);
    UtilsSdk::setStringValue("name", "");
    EXPECT_EQ(UtilsSdk::getStringValue("name"), std::optional<std::string>(""));
    UtilsSdk::setStringValue("name", "Plomara");
    EXPECT_EQ(UtilsSdk::getStringValue("name"), std::optional<std::string>("Plomara"));
    EXPECT_EQ(UtilsSdk::getAdID("banner"), std::nullopt);
    UtilsSdk::setAdID("banner", "ca-app-pub-1");
    EXPECT_EQ(UtilsSdk::getAdID("banner"), std::optional<std::string>("ca-app-pub-1"));
    // The id is stored under the caller's name as it stands, with no prefix added.
    EXPECT_EQ(engine::Prefs::getString("banner"), "ca-app-pub-1");
}

// Absent and stored zero look the same to the caller here, unlike strings; negative values keep
// their sign.
TEST_F(UtilsSdkTest, IntegersAreZeroWhenAbsent) {
    EXPECT_EQ(UtilsSdk::getIntValue("Coins"), 0);
    UtilsSdk::setIntValue("Coins", -12);
    EXPECT_EQ(UtilsSdk::getIntValue("Coins"), -12);
}

// The key is spelled out because flags already stored under it would no longer be found if it
// changed. As with booleans, only 1 counts as rated, so 2 does not.
TEST_F(UtilsSdkTest, RatingFlag) {
    EXPECT_EQ(UtilsSdk::appRateKey, "VQKAppRatedOrNot");
    EXPECT_FALSE(UtilsSdk::isRated());
    engine::Prefs::setInt("VQKAppRatedOrNot", 2);
    EXPECT_FALSE(UtilsSdk::isRated());
    UtilsSdk::setRating();
    EXPECT_EQ(engine::Prefs::getInt("VQKAppRatedOrNot"), 1);
    EXPECT_TRUE(UtilsSdk::isRated());
}

}  // namespace
