#include "game/scene/Success_Restart.h"

#include "platform/engine/core/Registration.h"

// The screen's own binding does the work.
void Success_Restart::SuccessRestart() {}

TF_COMPONENT(Success_Restart, [](auto& c) { c.method("SuccessRestart", &Success_Restart::SuccessRestart); });
