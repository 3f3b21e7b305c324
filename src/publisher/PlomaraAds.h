#pragma once
// The ad facade: the only way the game reaches the ad-mediation service. One instance per process at a time,
// reached through Instance(); each operation writes its name to the log and calls the service with the
// placement index unchanged.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

class PlomaraAds : public engine::Component {
public:
    bool userConsent = false;  // handed to the mediation service when it is initialised

    // The instance, looked up among the loaded scene objects when none is set (possibly none).
    static PlomaraAds* Instance();
    // The instance, or MissingReferenceError for the callers that need one in their scene.
    static PlomaraAds& Required();

    // Before every other component of its scene: it starts up as it is created.
    static constexpr int kExecutionOrder = -1000;

    void awake() override;

    void HideBanner();
    void ShowSmartBanner(int Scene_Index);
    void ShowInterstitial(int Scene_Index);
    void ShowNativeAd(engine::GameObject* nativePanel, int Scene_Index);
    void HideNativeAd(int Scene_Index);
    void ShowAdIcon(engine::GameObject* adIcon, int Scene_Index);
    void HideAdIcon(engine::GameObject* adIcon, int Scene_Index);
    void MoreAppsShowAdIcon(engine::GameObject* adIcon, int Scene_Index);
    void MoreAppsHideAdIcon(engine::GameObject* adIcon, int Scene_Index);
    void ShowRewardedVideo(int Scene_Index);
    void LoadRewardedVideo(int Scene_Index);
    bool IsRewardedVideoAvailable(int Scene_Index);
    bool IsHideAds();
    void RateUs();
    void MoreApps();

    void visitFields(engine::FieldVisitor& v) override;

    // Forgets the instance (tests, a new session).
    static void resetForTests();

private:
    // Initialises the mediation service with the player's consent, then hides the banner.
    void startUp();

    static inline engine::Ref<PlomaraAds> _instance;
};
