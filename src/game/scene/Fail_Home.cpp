#include "game/scene/Fail_Home.h"

#include "platform/engine/core/Registration.h"

// The screen's own binding does the work.
void Fail_Home::FailHome() {}

TF_COMPONENT(Fail_Home, [](auto& c) { c.method("FailHome", &Fail_Home::FailHome); });
