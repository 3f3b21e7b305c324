#pragma once
// The robot's over-the-shoulder camera and the player's look: the look's x turns the character, its y tilts
// the view within `minPitch`..`maxPitch` degrees (up positive), and the camera orbits `pivot` (a point in the
// character's space, at its shoulders) from `offset`, right of and behind the model, so the screen's centre,
// where the crosshair is, stays clear of it. The look is slowed while the Steady control is held and in
// step with the scope's zoom, so a mouse count moves the crosshair about as far on screen at any zoom.

#include <string>

#include "game/aim/ScopeZoom.h"
#include "platform/engine/core/GameObject.h"
#include "platform/kits/touch/TouchControlRig.h"

class ShoulderCamera : public engine::Component {
public:
    engine::Ref<engine::GameObject> character;  // turned by the look's x; the camera's parent
    engine::Ref<kits::TouchControlRig> rig;
    engine::Ref<ScopeZoom> zoom;  // optional
    engine::Vec3 pivot{0, 1.8f, 0};
    engine::Vec3 offset{0.85f, 0.3f, -2.9f};
    float tilt = 6;                  // degrees the view looks down at pitch 0
    float degreesPerCount = 0.019f;  // a 30 cm sweep of an 800 dpi mouse turns about 180 degrees
    float minPitch = -35;
    float maxPitch = 45;
    std::string steadyButton = "steady";
    float steadyFactor = 0.35f;

    float pitch() const { return pitch_; }
    void setPitch(float degrees);

    void start() override;
    void update() override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    void place();
    float pitch_ = 0;
};
