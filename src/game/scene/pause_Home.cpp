#include "game/scene/pause_Home.h"

#include "platform/engine/core/Registration.h"

// The screen's own binding does the work.
void pause_Home::pausemain() {}

TF_COMPONENT(pause_Home, [](auto& c) { c.method("pausemain", &pause_Home::pausemain); });
