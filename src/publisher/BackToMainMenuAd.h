#pragma once
// The banner each time its object is shown, with an interstitial before it on every showing but the first
// of the run.

#include "platform/engine/core/Component.h"

class BackToMainMenuAd : public engine::Component {
public:
    int sceneIndex = 0;  // placement index
    static inline bool isBack = false;  // some BackToMainMenuAd has been shown in this run
    void onEnable() override;
    void visitFields(engine::FieldVisitor& v) override;
};
