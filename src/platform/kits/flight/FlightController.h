#pragma once
// The flight kit's controller: the jet flies forward with the "move" joystick's y (it hovers when the stick is
// let go), turns with its x and the "aim" look's x, climbs and dives with the look's y, and never drops below
// its floor height.

#include "platform/engine/core/GameObject.h"
#include "platform/kits/touch/TouchControlRig.h"

namespace kits {

class FlightController : public engine::Component {
public:
    float speed = 18;       // world units per second
    float turnRate = 70;    // degrees per second at full stick
    float climbRate = 10;   // world units per second at full stick
    float floor = 4;        // lowest height
    bool inputControlled = true;
    engine::Ref<TouchControlRig> rig;  // answers the joystick; the kit's axes when unset

    void update() override;
    void visitFields(engine::FieldVisitor& v) override;
};

}  // namespace kits
