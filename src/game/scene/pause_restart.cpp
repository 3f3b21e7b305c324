#include "game/scene/pause_restart.h"

#include "platform/engine/core/Registration.h"

// The screen's own binding does the work.
void pause_restart::pauserestart() {}

TF_COMPONENT(pause_restart, [](auto& c) { c.method("pauserestart", &pause_restart::pauserestart); });
