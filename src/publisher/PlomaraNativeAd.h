#pragma once
// A native ad inside its object while it is shown, when there is a facade.

#include "platform/engine/core/Component.h"

class PlomaraNativeAd : public engine::Component {
public:
    int sceneIndex = 0;  // placement index
    void onEnable() override;
    void onDisable() override;
    void visitFields(engine::FieldVisitor& v) override;
};
