#pragma once
// The ad-mediation service of this build: no ad network, house placeholders instead. Banners, interstitials,
// rewarded videos, native and icon slots show plain UI placeholders in the running scene, addressed by
// placement index as a mediation service would; every call is also recorded in AdCallLog ("ShowBanner 3").
// The stored setting "HideAds" (1) is the service's hide-ads setting: the calls are still taken and
// recorded, but no placeholder is shown. Main thread only.

#include <string>

namespace engine {
class GameObject;
}

namespace services {

class AdMediation {
public:
    static constexpr const char* kHideAdsKey = "HideAds";
    // How long an interstitial or rewarded placeholder stays up unless closed first (seconds of real time).
    static constexpr float kFullScreenSeconds = 3.0f;

    static void initialize(bool userConsent);
    static bool initialized();
    static bool userConsent();

    static void hideBanner();
    static void showBanner(int placement);
    static void showInterstitial(int placement);
    static void showNativeAd(engine::GameObject* panel, int placement);
    static void hideNativeAd(int placement);
    static void showAdIcon(engine::GameObject* slot, int placement);
    static void hideAdIcon(engine::GameObject* slot, int placement);
    static void showRewardedVideo(int placement);
    static void loadRewardedVideo(int placement);
    static bool isRewardedVideoAvailable(int placement);

    // The hide-ads setting.
    static bool isHideAds();

    // Store links: the app's own page, and the publisher's other apps.
    static std::string rateUsLink(const std::string& packageName);
    static std::string moreAppsLink(const std::string& developerName);

    // Names of the placeholder objects, for scenes and tests that look for them.
    static constexpr const char* kBannerObject = "HouseAdBanner";
    static constexpr const char* kInterstitialObject = "HouseAdInterstitial";
    static constexpr const char* kRewardedObject = "HouseAdRewarded";
    static constexpr const char* kNativeObject = "HouseNativeAd";
    static constexpr const char* kIconObject = "HouseAdIcon";

    // Forgets what was initialised, loaded and shown (a new session, tests).
    static void reset();
};

}  // namespace services
