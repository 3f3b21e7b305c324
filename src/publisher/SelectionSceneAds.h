#pragma once
// An interstitial, then the smart banner, each time its object is shown.

#include "platform/engine/core/Component.h"

class SelectionSceneAds : public engine::Component {
public:
    int sceneIndex = 0;  // placement index
    void onEnable() override;
    void visitFields(engine::FieldVisitor& v) override;
};
