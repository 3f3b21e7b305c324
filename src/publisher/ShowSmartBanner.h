#pragma once
// Shows the smart banner of its placement when its object is shown.

#include "platform/engine/core/Component.h"

class ShowSmartBanner : public engine::Component {
public:
    int sceneIndex = 0;  // placement index
    void onEnable() override;
    void visitFields(engine::FieldVisitor& v) override;
};
