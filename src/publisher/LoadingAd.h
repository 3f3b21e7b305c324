#pragma once
// A banner while its object is shown, hidden again when it is hidden or goes.

#include "platform/engine/core/Component.h"

class LoadingAd : public engine::Component {
public:
    int sceneIndex = 0;  // placement index
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void visitFields(engine::FieldVisitor& v) override;
};
