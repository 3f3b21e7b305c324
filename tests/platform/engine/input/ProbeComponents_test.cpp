// Registration of the probe components (this file holds no tests).
#include "platform/engine/input/ProbeComponents.h"

using probes::CallTarget;
using probes::PhaseProbe;
using probes::PhysicsProbe;
using probes::PointerProbe;

TF_COMPONENT(PointerProbe);
TF_COMPONENT(CallTarget, [](auto& c) {
    c.method("hit", &CallTarget::hit);
    c.method("hitInt", &CallTarget::hitInt);
    c.method("hitFloat", &CallTarget::hitFloat);
    c.method("explode", &CallTarget::explode);
});
TF_COMPONENT(PhysicsProbe);
TF_COMPONENT(PhaseProbe);
