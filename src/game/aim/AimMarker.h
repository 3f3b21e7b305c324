#pragma once
// The jet's reticle: after every frame's updates this element sits where the camera in use sees a point
// `distance` ahead of `muzzle` (where the jet's rounds are heading), and hides while that point is behind the
// camera. The element is anchored at its parent's lower-left corner.

#include "platform/engine/core/GameObject.h"

class AimMarker : public engine::Component {
public:
    engine::Ref<engine::GameObject> muzzle;
    float distance = 150;

    void lateUpdate() override;
    void visitFields(engine::FieldVisitor& v) override;
};
