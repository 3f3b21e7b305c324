#pragma once
// No banner over the privacy policy; the screen's banner back when it closes.

#include "platform/engine/core/Component.h"

class PrivacyPolicyAd : public engine::Component {
public:
    int sceneIndex = 0;  // placement index
    void onEnable() override;
    void onDisable() override;
    void visitFields(engine::FieldVisitor& v) override;
};
