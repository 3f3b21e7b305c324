#pragma once
// The robot's crosshair at the screen's centre: the open cross out of the scope, the scope's own reticle while
// zoomed. The sniper panel of its level brings its own cross, so the open one steps aside while it shows.

#include "game/aim/ScopeZoom.h"
#include "platform/engine/core/GameObject.h"

class Crosshair : public engine::Component {
public:
    engine::Ref<engine::GameObject> open;
    engine::Ref<engine::GameObject> scoped;
    engine::Ref<ScopeZoom> zoom;
    engine::Ref<engine::GameObject> sniperPanel;  // optional

    void lateUpdate() override;
    void visitFields(engine::FieldVisitor& v) override;
};
