#include "game/scene/Fail_Restart.h"

#include "platform/engine/core/Registration.h"

// The screen's own binding does the work.
void Fail_Restart::FailRestart() {}

TF_COMPONENT(Fail_Restart, [](auto& c) { c.method("FailRestart", &Fail_Restart::FailRestart); });
