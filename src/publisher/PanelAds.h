#pragma once
// A panel's banner and interstitial while it is shown; the screen's banner back when it is hidden.

#include "platform/engine/core/Component.h"

class PanelAds : public engine::Component {
public:
    int PanelAdsIndex = 0;     // placement of the panel
    int SmartBannerIndex = 0;  // placement of the screen behind it
    void onEnable() override;
    void onDisable() override;
    void visitFields(engine::FieldVisitor& v) override;
};
