#pragma once
// A light. Switching it on and off is the component's enabled flag.

#include "platform/engine/core/Component.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;      // point and spot lights, world units
    float spotAngle = 30;  // spot lights, degrees

    void visitFields(FieldVisitor& v) override;
};

}  // namespace engine

TF_ENUM_NAMES(engine::LightType, "Directional", "Point", "Spot");
