// The house mediation service's store links and its record of calls.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/prefs/MemoryPrefsStore.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/services/ads/AdCallLog.h"
#include "platform/services/ads/AdMediation.h"

namespace {

using services::AdCallLog;
using services::AdMediation;

// The publisher's name goes into the link as it is given, with its space kept and not
// percent-encoded.
TEST(AdMediation, StoreLinksNameTheAppAndThePublisher) {
    EXPECT_EQ(AdMediation::rateUsLink("com.twinform.game"), "market://details?id=com.twinform.game");
    EXPECT_EQ(AdMediation::moreAppsLink("Plomara Games"), "market://search?q=pub:Plomara Games");
}

// The preferences store, the call log and the service's state are all static, so they are reset
// before and after. A memory store keeps the test away from saved preferences. A null icon target
// is accepted, and its record holds only the number.
TEST(AdMediation, WithoutARunningSceneCallsAreRecordedAndNothingIsShown) {
    engine::Prefs::useStore(std::make_unique<engine::MemoryPrefsStore>());
    AdMediation::reset();
    AdCallLog::clear();
    AdMediation::initialize(false);
    AdMediation::showBanner(3);
    AdMediation::showAdIcon(nullptr, 1);
    AdMediation::hideNativeAd(2);
    EXPECT_THAT(AdCallLog::calls(), ::testing::ElementsAre("Initialize false", "ShowBanner 3", "ShowAdIcon 1",
                                                           "HideNativeAd 2"));
    EXPECT_TRUE(AdMediation::initialized());
    EXPECT_FALSE(AdMediation::isHideAds());
    // The preference is written directly, with no call to the service, and the answer still
    // changes. So isHideAds() reads the stored value when asked and does not keep one from
    // initialize().
    engine::Prefs::setInt(AdMediation::kHideAdsKey, 1);
    EXPECT_TRUE(AdMediation::isHideAds());
    AdMediation::reset();
    AdCallLog::clear();
    engine::Prefs::useStore(nullptr);
}

}  // namespace
